// The palette conversion of the screen that the window and the page show.
#include "hosts/texels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/screen.h"

namespace quorvantix {
namespace {

class TexelsTest : public ::testing::Test {
 protected:
  // Rows with 8 bytes of padding each, pre-filled with a marker, as a locked texture may have.
  static constexpr std::ptrdiff_t kPitch = kScreenWidth * 4 + 8;

  void SetUp() override {
    shown_ = std::make_unique<Screen>();
    for (int colour = 0; colour < 16; ++colour) shown_->At(colour, 0) = static_cast<std::uint8_t>(colour);
    shown_->At(kScreenWidth - 1, kScreenHeight - 1) = 0x1C;  // only the low four bits are a colour
    rows_.assign(static_cast<std::size_t>(kPitch * kScreenHeight), 0xAB);
  }

  std::uint32_t Word(int x, int y) const {
    std::uint32_t word = 0;
    std::memcpy(&word, &rows_[static_cast<std::size_t>(y * kPitch + x * 4)], sizeof word);
    return word;
  }
  const std::uint8_t* Bytes(int x, int y) const { return &rows_[static_cast<std::size_t>(y * kPitch + x * 4)]; }

  std::unique_ptr<Screen> shown_;
  std::vector<std::uint8_t> rows_;
};

TEST_F(TexelsTest, ArgbWordsArePaletteColoursAndOpaque) {
  ScreenToTexels(*shown_, TexelFormat::Argb8888, rows_.data(), kPitch);
  // The first row's sixteen colours, the EGA palette in order.
  const std::uint32_t expected[16] = {
      0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000, 0xFFAA00AA, 0xFFAA5500, 0xFFAAAAAA,
      0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF, 0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF,
  };
  for (int colour = 0; colour < 16; ++colour) {
    SCOPED_TRACE(colour);
    EXPECT_EQ(Word(colour, 0), expected[colour]);
  }
  EXPECT_EQ(Word(kScreenWidth - 1, kScreenHeight - 1), 0xFFFF5555u);  // colour 12, light red
  EXPECT_EQ(Word(kScreenWidth - 1, 0), 0xFF000000u);
}

TEST_F(TexelsTest, RgbaBytesAreInMemoryOrder) {
  ScreenToTexels(*shown_, TexelFormat::RgbaBytes, rows_.data(), kPitch);
  struct Case {
    int x, y;
    std::uint8_t red, green, blue;
  };
  const Case cases[] = {
      {0, 0, 0x00, 0x00, 0x00},                                 // black
      {6, 0, 0xAA, 0x55, 0x00},                                 // brown
      {9, 0, 0x55, 0x55, 0xFF},                                 // light blue
      {11, 0, 0x55, 0xFF, 0xFF},                                // light cyan
      {15, 0, 0xFF, 0xFF, 0xFF},                                // white
      {kScreenWidth - 1, kScreenHeight - 1, 0xFF, 0x55, 0x55},  // 0x1C shows as colour 12
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
    const std::uint8_t* texel = Bytes(c.x, c.y);
    EXPECT_EQ(texel[0], c.red);
    EXPECT_EQ(texel[1], c.green);
    EXPECT_EQ(texel[2], c.blue);
    EXPECT_EQ(texel[3], 0xFF);
  }
}

TEST_F(TexelsTest, PaddingBetweenRowsIsLeftAlone) {
  ScreenToTexels(*shown_, TexelFormat::RgbaBytes, rows_.data(), kPitch);
  int touched = 0;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (std::ptrdiff_t i = kScreenWidth * 4; i < kPitch; ++i) {
      if (rows_[static_cast<std::size_t>(y * kPitch + i)] != 0xAB) ++touched;
    }
  }
  EXPECT_EQ(touched, 0);
}

}  // namespace
}  // namespace quorvantix
