// Test support: PNG pictures read back from memory, and the example files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvantix::test_support {

struct DecodedPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0xRRGGBB, row by row

  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// False when the bytes are not a PNG.
bool DecodePng(std::string_view bytes, DecodedPicture& picture);

// The bytes of a file in the repository's examples/ folder ("" when it is missing).
std::string ExampleFile(const std::string& name);

}  // namespace quorvantix::test_support
