// The 4:3 picture of the screen: its size, the colours of the palette, and each
// picture pixel showing the screen pixel under its centre, as the window scales it.
#include "platform/screen_picture.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/screen.h"
#include "support/picture.h"

namespace quorvantix {
namespace {

TEST(ScreenPictureTest, EveryPicturePixelShowsTheScreenPixelUnderItsCentre) {
  Screen shown;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) shown.At(x, y) = static_cast<std::uint8_t>((x * 7 + y * 3) % 16);
  }
  test_support::DecodedPicture picture;
  ASSERT_TRUE(test_support::DecodePng(EncodeScreenPicture(shown), picture));
  ASSERT_EQ(picture.width, 1280);
  ASSERT_EQ(picture.height, 960);
  int wrong = 0;
  std::set<int> rowsShown;
  for (int y = 0; y < picture.height; ++y) {
    // The centre of picture row y lies in screen row floor((y + 0.5) * 350 / 960).
    const int screenRow = static_cast<int>((y + 0.5) * kScreenHeight / picture.height);
    EXPECT_EQ(ScreenRowOfPictureRow(y), screenRow);
    rowsShown.insert(screenRow);
    for (int x = 0; x < picture.width; ++x) {
      wrong += picture.At(x, y) != kPalette[shown.At(x / 2, screenRow)] ? 1 : 0;
    }
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(rowsShown.size(), static_cast<std::size_t>(kScreenHeight));  // no screen row is lost
}

TEST(ScreenPictureTest, NamesCarryTheLocalDateAndTime) {
  std::tm local{};
  local.tm_year = 2025 - 1900;
  local.tm_mon = 2;
  local.tm_mday = 7;
  local.tm_hour = 9;
  local.tm_min = 5;
  local.tm_sec = 3;
  EXPECT_EQ(PictureName(local, 1), "quorvantix-20250307-090503.png");
  EXPECT_EQ(PictureName(local, 2), "quorvantix-20250307-090503-2.png");
}

}  // namespace
}  // namespace quorvantix
