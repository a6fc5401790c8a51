// The screen's colour numbers as 32-bit texels of the EGA palette: the one
// conversion behind the window's texture and the page's canvas.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/screen.h"

namespace quorvantix {

// How a 32-bit texel holds a colour.
enum class TexelFormat {
  Argb8888,   // one native 32-bit word 0xAARRGGBB, as an SDL ARGB8888 texture takes it
  RgbaBytes,  // the bytes R, G, B, A in memory order, as a canvas's image data takes it
};

// Writes every pixel of the screen as an opaque texel, row by row; each row starts
// `pitch` bytes after the previous one, and the bytes between rows are left alone.
void ScreenToTexels(const Screen& shown, TexelFormat format, std::uint8_t* rows, std::ptrdiff_t pitch);
// The same for the screen rows firstRow up to (not including) lastRow only, written
// from `rows` on.
void ScreenRowsToTexels(const Screen& shown, TexelFormat format, int firstRow, int lastRow, std::uint8_t* rows,
                        std::ptrdiff_t pitch);

}  // namespace quorvantix
