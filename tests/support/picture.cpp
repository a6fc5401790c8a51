// Test support: PNG decoding with libpng's simplified reader.
#include "support/picture.h"

#include <png.h>

#include <fstream>
#include <sstream>

namespace quorvantix::test_support {

// Decodes a PNG in memory to one 0xRRGGBB number per pixel, and reads example files as raw bytes
// that can be passed to it. The picture is filled in only after libpng has read everything, so a
// failure leaves it unchanged.
bool DecodePng(std::string_view bytes, DecodedPicture& picture) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) return false;
  // Makes libpng convert palette, grey and other layouts to three bytes a pixel, which the packing
  // loop relies on.
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0) {
    png_image_free(&image);
    return false;
  }
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.pixels.resize(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height));
  for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
    picture.pixels[i] = static_cast<std::uint32_t>(rgb[3 * i] << 16 | rgb[3 * i + 1] << 8 | rgb[3 * i + 2]);
  }
  return true;
}

std::string ExampleFile(const std::string& name) {
  std::ifstream file(std::string(QUORVANTIX_EXAMPLES_DIR) + "/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

}  // namespace quorvantix::test_support
