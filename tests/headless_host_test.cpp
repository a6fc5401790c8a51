// The headless host's PNG of the screen: pixel for pixel, and scaled to the 4:3
// shape of the window, where every screen pixel shows as a whole block.
#include "hosts/headless_host.h"

#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/screen.h"

namespace quorvantix {
namespace {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<png_byte> rgb;
  std::uint32_t At(int x, int y) const {
    const auto i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
    return static_cast<std::uint32_t>(rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]);
  }
};

Image Read(const std::string& path) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  Image image;
  if (png_image_begin_read_from_file(&png, path.c_str()) == 0) return image;
  png.format = PNG_FORMAT_RGB;
  image.rgb.resize(PNG_IMAGE_SIZE(png));
  if (png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr) == 0) return image;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  return image;
}

// Each pixel of the screen gets a colour from its column and row.
Screen Pattern() {
  Screen s;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) s.At(x, y) = static_cast<std::uint8_t>((x + 5 * y) % 16);
  }
  return s;
}

std::string OutputPath(const std::string& name) {
  std::filesystem::create_directories(QUORVANTIX_TEST_OUTPUT_DIR);
  return std::string(QUORVANTIX_TEST_OUTPUT_DIR) + "/" + name;
}

TEST(ScreenPngTest, PixelForPixelByDefault) {
  const Screen s = Pattern();
  const std::string path = OutputPath("screen-raw.png");
  ASSERT_TRUE(WriteScreenPng(s, path));
  const Image image = Read(path);
  ASSERT_EQ(image.width, kScreenWidth);
  ASSERT_EQ(image.height, kScreenHeight);
  for (const auto& [x, y] : {std::pair{0, 0}, {639, 0}, {0, 349}, {639, 349}, {123, 45}}) {
    EXPECT_EQ(image.At(x, y), kPalette[s.At(x, y)]) << x << "," << y;
  }
}

// At 1280 x 960 each column shows twice and each row two or three times, in order.
TEST(ScreenPngTest, ScaledToFourByThreeEveryPixelIsAWholeBlock) {
  const Screen s = Pattern();
  const std::string path = OutputPath("screen-4x3.png");
  ASSERT_TRUE(WriteScreenPng(s, path, 1280, 960));
  const Image image = Read(path);
  ASSERT_EQ(image.width, 1280);
  ASSERT_EQ(image.height, 960);
  EXPECT_EQ(image.At(0, 0), kPalette[s.At(0, 0)]);
  EXPECT_EQ(image.At(1279, 959), kPalette[s.At(639, 349)]);
  // Down column 0 of the output, count how often each screen row shows: next rows
  // of the pattern always differ there.
  std::vector<int> rowCopies;
  std::uint32_t previous = image.At(0, 0) + 1;
  for (int y = 0; y < 960; ++y) {
    const std::uint32_t colour = image.At(0, y);
    if (colour != previous) rowCopies.push_back(0);
    ++rowCopies.back();
    previous = colour;
  }
  ASSERT_EQ(rowCopies.size(), static_cast<std::size_t>(kScreenHeight));
  for (int copies : rowCopies) EXPECT_TRUE(copies == 2 || copies == 3) << copies;
  for (int x = 0; x < 1280; ++x) {
    ASSERT_EQ(image.At(x, 500), kPalette[s.At(x / 2, 500 * 350 / 960)]) << x;
  }
}

TEST(ScreenPngTest, SizesThatAreNotPositiveWriteNothing) {
  const Screen s;
  for (const auto& [w, h] : {std::pair{0, 480}, {640, 0}, {-1, -1}}) {
    EXPECT_FALSE(WriteScreenPng(s, OutputPath("screen-none.png"), w, h)) << w << " x " << h;
  }
}

}  // namespace
}  // namespace quorvantix
