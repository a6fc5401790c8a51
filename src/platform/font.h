// The 8 x 8 code page 437 font, generated at build time and compiled in.
#pragma once

#include <array>
#include <cstdint>

namespace quorvantix {

// Row bytes of each glyph, top row first; the leftmost pixel is the most significant bit.
extern const std::array<std::array<std::uint8_t, 8>, 256> kFontGlyphs;

}  // namespace quorvantix
