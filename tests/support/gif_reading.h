// Test support: animated GIF pictures read back from memory with giflib's decoder.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/animation_frames.h"

namespace quorvantix::testing {

struct DecodedAnimation {
  int width = 0;
  int height = 0;
  bool loops = false;                  // a NETSCAPE2.0 loop extension with 0 repeats
  std::vector<PictureArea> areas;      // each frame's rectangle
  std::vector<int> delays;             // each frame's delay in hundredths
  std::vector<std::uint8_t> picture;   // palette indices after the last frame, row by row
  std::vector<std::uint32_t> palette;  // the global palette, 0xRRGGBB
};

// False when the bytes are not a whole GIF picture.
bool DecodeGif(std::string_view bytes, DecodedAnimation& animation);

}  // namespace quorvantix::testing
