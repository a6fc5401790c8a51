// The picture's placement at 4:3, the pointer mapping back to logical pixels, and
// the scaling of the picture.
#include "platform/picture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/screen.h"

namespace quorvantix {
namespace {

TEST(PictureTest, LargestCentredFourByThreeRectangle) {
  struct Case {
    int outputWidth, outputHeight;
    PictureRect expected;
  };
  const Case cases[] = {
      {1280, 960, {0, 0, 1280, 960}},      // the default window: no bands
      {1920, 1080, {240, 0, 1440, 1080}},  // wide: bands left and right
      {1000, 1000, {0, 125, 1000, 750}},   // tall: bands above and below
      {641, 481, {0, 0, 641, 480}},        // odd sizes round down and stay inside
      {0, 0, {0, 0, 0, 0}},                // a minimised window
      {-5, 100, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.outputWidth) + " x " + std::to_string(c.outputHeight));
    const PictureRect p = PictureInOutput(c.outputWidth, c.outputHeight);
    EXPECT_EQ(p.x, c.expected.x);
    EXPECT_EQ(p.y, c.expected.y);
    EXPECT_EQ(p.width, c.expected.width);
    EXPECT_EQ(p.height, c.expected.height);
  }
}

// Every logical pixel, sampled at its centre the way the end-to-end tests do it,
// maps back to itself; the window's first and last pixels are the screen's edges.
TEST(PointerMappingTest, CentresRoundTripAndEdgesAreExact) {
  struct Case {
    int windowWidth, windowHeight, outputWidth, outputHeight;
  };
  const Case cases[] = {
      {1280, 960, 1280, 960}, {640, 480, 640, 480},  {1920, 1080, 1920, 1080},
      {1001, 777, 1001, 777}, {640, 480, 1280, 960},  // high-density output
      {1500, 800, 1500, 800},                         // bands left and right
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.windowWidth) + " x " + std::to_string(c.windowHeight) + " -> " +
                 std::to_string(c.outputWidth) + " x " + std::to_string(c.outputHeight));
    const PictureRect p = PictureInOutput(c.outputWidth, c.outputHeight);
    const double outputPerWindowX = static_cast<double>(c.outputWidth) / c.windowWidth;
    const double outputPerWindowY = static_cast<double>(c.outputHeight) / c.windowHeight;
    auto mapX = [&](int windowX) {
      return LogicalFromWindow(windowX, c.windowWidth, c.outputWidth, p.x, p.width, kScreenWidth);
    };
    auto mapY = [&](int windowY) {
      return LogicalFromWindow(windowY, c.windowHeight, c.outputHeight, p.y, p.height, kScreenHeight);
    };
    int wrongColumns = 0;
    for (int lx = 0; lx < kScreenWidth; ++lx) {
      const double outputX = p.x + std::floor((lx + 0.5) * p.width / kScreenWidth);
      if (mapX(static_cast<int>(std::floor(outputX / outputPerWindowX))) != lx) ++wrongColumns;
    }
    int wrongRows = 0;
    for (int ly = 0; ly < kScreenHeight; ++ly) {
      const double outputY = p.y + std::floor((ly + 0.5) * p.height / kScreenHeight);
      if (mapY(static_cast<int>(std::floor(outputY / outputPerWindowY))) != ly) ++wrongRows;
    }
    EXPECT_EQ(wrongColumns, 0);
    EXPECT_EQ(wrongRows, 0);
    EXPECT_EQ(mapX(0), 0);
    EXPECT_EQ(mapY(0), 0);
    EXPECT_EQ(mapX(c.windowWidth - 1), kScreenWidth - 1);
    EXPECT_EQ(mapY(c.windowHeight - 1), kScreenHeight - 1);
    // Outside the window (a drag that left it) the nearest edge is reported.
    EXPECT_EQ(mapX(-40), 0);
    EXPECT_EQ(mapY(c.windowHeight + 40), kScreenHeight - 1);
  }
}

TEST(PointerMappingTest, DegenerateSizesGiveTheOrigin) {
  EXPECT_EQ(LogicalFromWindow(10, 0, 100, 0, 100, kScreenWidth), 0);
  EXPECT_EQ(LogicalFromWindow(10, 100, 0, 0, 100, kScreenWidth), 0);
  EXPECT_EQ(LogicalFromWindow(10, 100, 100, 0, 0, kScreenWidth), 0);
}

// Every picture pixel shows the screen pixel that the pointer reads there, at any
// window size, smaller than the screen too.
TEST(PictureScalingTest, ShowsThePixelThePointerReads) {
  for (const int size : {1280, 960, 800, 641, 640, 639, 350, 200, 75}) {
    SCOPED_TRACE(size);
    for (const int screenSize : {kScreenWidth, kScreenHeight}) {
      const std::vector<int> shown = ScreenPixelsOfPicture(size, screenSize);
      ASSERT_EQ(shown.size(), static_cast<std::size_t>(size));
      for (int i = 0; i < size; ++i) {
        ASSERT_EQ(shown[static_cast<std::size_t>(i)], LogicalFromWindow(i, size, size, 0, size, screenSize)) << i;
      }
    }
  }
  EXPECT_TRUE(ScreenPixelsOfPicture(0, kScreenWidth).empty());
}

}  // namespace
}  // namespace quorvantix
