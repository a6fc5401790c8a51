// The desktop repaint: graph axes, end labels and ticks, and text items.
#include "desktop/drawing.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "desktop/model.h"
#include "platform/font.h"
#include "platform/mouse.h"
#include "platform/screen.h"
#include "support/scenario.h"
#include "ui/menu_bar.h"

namespace quorvantix {
namespace {

using test_support::CountPixels;
using test_support::PixelArt;
using test_support::TextAt;
using test_support::TextRow;

class DrawingTest : public test_support::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    host.Key("a");
    RunProgram();
  }

  static GraphEntry& GraphO() { return desktop.graphs[0]; }

  // Pixels drawn below the menu bar line.
  static int Ink() { return 640 * 341 - CountPixels(0, 9, 639, 349, 0); }
};

TEST_F(DrawingTest, GraphOAfterStartUp) {
  EXPECT_EQ(TextRow(1), " File        Edit        Window     -Settings    Manuals    VeltraneLabs Graph O");
  EXPECT_EQ(CountPixels(0, 8, 639, 8, 15), 640);
  // The X axis with its ticks 3 pixels below, and the label under its right end.
  EXPECT_EQ(CountPixels(100, 225, 450, 225, 15), 351);
  EXPECT_EQ(CountPixels(0, 225, 96, 225, 15) + CountPixels(451, 225, 639, 225, 15), 0);
  for (int y = 226; y <= 228; ++y) {
    SCOPED_TRACE(y);
    EXPECT_EQ(CountPixels(100, y, 450, y, 15), 11);
    for (int k = 0; k <= 10; ++k) EXPECT_EQ(ReadPixel(100 + 35 * k, y), 15) << "tick " << k;
  }
  EXPECT_EQ(TextAt(418, 229, 4), " 100");
  // The Y axis with its ticks 3 pixels to the left and its label ending at x 95.
  EXPECT_EQ(CountPixels(100, 9, 100, 300, 15), 201 + 3);  // with the X tick at the origin
  EXPECT_EQ(CountPixels(100, 25, 100, 225, 15), 201);
  for (int x = 97; x <= 99; ++x) {
    SCOPED_TRACE(x);
    EXPECT_EQ(CountPixels(x, 9, x, 225, 15), 11);
    for (int k = 0; k <= 10; ++k) EXPECT_EQ(ReadPixel(x, 25 + 20 * k), 15) << "tick " << k;
  }
  EXPECT_EQ(TextAt(64, 25, 4), " 100");
  // Around the origin and the ends, exactly.
  const std::vector<std::string> origin = {
      "0000000F00000",  //
      "0000000F00000",  //
      "0000000F00000",  //
      "0000FFFFFFFFF",  // the Y tick at the origin, then the X axis
      "0000000F00000",  // the X tick at the origin
      "0000000F00000",  //
      "0000000F00000",  //
      "0000000000000",  //
  };
  EXPECT_EQ(PixelArt(93, 222, 13, 8), origin);
  const std::vector<std::string> xEnd = {
      "FFFFFFFFFFF0",  //
      "0000000000F0",  //
      "0000000000F0",  //
      "0000000000F0",  //
  };
  EXPECT_EQ(PixelArt(440, 225, 12, 4), xEnd);
  const std::vector<std::string> yEnd = {
      "00000000",  //
      "0FFFF000",  // the tick at the end
      "0000F000",  //
  };
  EXPECT_EQ(PixelArt(96, 24, 8, 3), yEnd);
  // Nothing else: axes sharing the origin, 2 x 11 ticks of 3 pixels, two labels; no Z axis.
  int labelInk = 0;
  for (char c : std::string(" 100")) {
    for (std::uint8_t row : kFontGlyphs[static_cast<unsigned char>(c)]) labelInk += std::popcount(row);
  }
  EXPECT_EQ(640 * 292 - CountPixels(0, 9, 639, 300, 0), 351 + 201 - 1 + 2 * 11 * 3 + 2 * labelInk);
  EXPECT_EQ(CountPixels(60, 229, 99, 280, 15), 0);
}

TEST_F(DrawingTest, RepaintLeavesColoursCursorAndPointerAsItFindsThem) {
  const int hidden = mouseDriver.hideCount;
  desktop.textItems[1] = TextItem{300, 100, 0, 0, "Note"};
  RedrawDesktop();
  EXPECT_EQ(mouseDriver.hideCount, hidden);
  EXPECT_EQ(screen.foreground, 15);
  EXPECT_EQ(screen.background, 0);
  EXPECT_EQ(menus.menuCount, 6);
  EXPECT_EQ(desktop.textItems[1].text, "Note");
}

TEST_F(DrawingTest, ZAxisOnlyForThreeDimensionalGraphs) {
  struct Case {
    float zPosEnd;
    bool drawn;
  };
  for (const Case& c : {Case{20, true}, Case{0, false}, Case{-1, false}}) {
    SCOPED_TRACE(c.zPosEnd);
    GraphO().zPosEnd = c.zPosEnd;
    GraphO().zMaxValue = 1;
    GraphO().zScale = 20;
    RedrawDesktop();
    EXPECT_EQ(CountPixels(60, 229, 99, 280, 15) > 0, c.drawn);
  }
}

TEST_F(DrawingTest, ThreeDimensionalGraphZAxisLabelAndTicks) {
  GraphO().zPosEnd = 20;
  GraphO().zMaxValue = 1;
  GraphO().zScale = 20;
  RedrawDesktop();
  // Z axis from the origin to (86, 239), ticks 3 pixels straight down from it every
  // 2 units of length, the label " 1" ending at x 85 from y 231.
  const std::vector<std::string> expected = {
      "000000000000000000000000000000F",  //
      "000000000000000000000000000000F",  //
      "000000000000000000000000000000F",  //
      "000000000000000000000000000FFFF",  //
      "00000000000000000000000000000FF",  //
      "0000000000000000000000000000FFF",  //
      "000000000000000000000000000F0FF",  //
      "00000000000000000000000000FF0F0",  //
      "0000000000000000000000000FFF000",  //
      "00000000000FF00000000000F0FF000",  //
      "0000000000FFF0000000000FF0F0000",  //
      "00000000000FF000000000FFF000000",  //
      "00000000000FF00000000FFFF000000",  //
      "00000000000FF0000000F0FF0000000",  //
      "00000000000FF000000FF0F00000000",  //
      "000000000FFFFFF000FFF0000000000",  //
      "00000000000000000F0FF0000000000",  //
      "0000000000000000FF0F00000000000",  //
      "0000000000000000FF0000000000000",  //
      "0000000000000000FF0000000000000",  //
      "0000000000000000F00000000000000",  //
      "0000000000000000000000000000000",  //
      "0000000000000000000000000000000",  //
      "0000000000000000000000000000000",  //
  };

  EXPECT_EQ(PixelArt(70, 222, 31, 24), expected);
  EXPECT_EQ(TextAt(70, 231, 2), " 1");
}

TEST_F(DrawingTest, NegativeHalvesGetLabelsAndTicksPastTheOrigin) {
  GraphEntry& g = GraphO();
  g.xNegEnd = -70;
  g.xMinValue = -20;
  g.yNegEnd = -40;
  g.yMinValue = -5;
  RedrawDesktop();
  EXPECT_EQ(CountPixels(30, 225, 450, 225, 15), 421);
  EXPECT_EQ(TextAt(30, 229, 3), "-20");
  EXPECT_EQ(CountPixels(30, 226, 99, 226, 15), 2);  // ticks at 65 and 30
  EXPECT_EQ(ReadPixel(65, 226), 15);
  EXPECT_EQ(ReadPixel(30, 228), 15);
  EXPECT_EQ(CountPixels(100, 226, 100, 265, 15), 40);
  EXPECT_EQ(TextAt(80, 257, 2), "-5");              // ends 5 pixels left of the axis, bottom 1 above its end
  EXPECT_EQ(CountPixels(97, 226, 97, 265, 15), 2);  // ticks at 245 and 265
}

TEST_F(DrawingTest, LabelPointsRoundHalvesToEven) {
  struct Case {
    float originX, originY;
    int xLabelRight, xLabelTop;  // each label's last cell ends at its right - 1
    int yLabelRight, yLabelTop;
  };
  const Case cases[] = {
      {100.5f, 224.5f, 450, 228, 96, 24},  // 450.5, 228.5, 96.5, 24.5 go down
      {101.5f, 225.5f, 452, 230, 98, 26},  // 451.5, 229.5, 97.5, 25.5 go up
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "origin " << c.originX << "," << c.originY);
    GraphO().originX = c.originX;
    GraphO().originY = c.originY;
    RedrawDesktop();
    EXPECT_EQ(TextAt(c.xLabelRight - 32, c.xLabelTop, 4), " 100");
    EXPECT_EQ(TextAt(c.yLabelRight - 32, c.yLabelTop, 4), " 100");
  }
}

TEST_F(DrawingTest, LabelAtTheMenuLineIsHidden) {
  struct Case {
    float yPosEnd;
    bool labelShown;
  };
  for (const Case& c : {Case{217, false}, Case{216, true}, Case{220, false}}) {
    SCOPED_TRACE(c.yPosEnd);
    GraphO().yPosEnd = c.yPosEnd;
    RedrawDesktop();
    const int top = 225 - static_cast<int>(c.yPosEnd);
    EXPECT_EQ(CountPixels(64, 9, 95, 20, 15) > 0, c.labelShown);
    EXPECT_EQ(ReadPixel(100, top < 9 ? 9 : top), 15) << "the axis is drawn either way";
  }
}

TEST_F(DrawingTest, ZeroLengthHalvesEndTheTickWalk) {
  GraphEntry& g = GraphO();
  g.xPosEnd = 0;
  g.yPosEnd = 0;
  RedrawDesktop();
  EXPECT_EQ(ReadPixel(100, 228), 15);  // the one tick left at the origin
  EXPECT_EQ(ReadPixel(97, 225), 15);
}

TEST_F(DrawingTest, FreeGraphsAndTextSlotsAreSkipped) {
  desktop.graphs[3] = GraphO();
  desktop.graphs[3].originX = 0;  // exactly 0 is free
  GraphO().originX = -1;
  desktop.textItems[2] = TextItem{300, 100, 0, 0, ""};
  desktop.textItemCount = 2;
  RedrawDesktop();
  EXPECT_EQ(Ink(), 0);
}

TEST_F(DrawingTest, TextItemsPlainNaturalAndBoxed) {
  desktop.textItems[1] = TextItem{300, 100, 0, 0, "Plain"};
  desktop.textItems[2] = TextItem{300, 120, 323, 127, "Box"};  // natural size
  desktop.textItems[3] = TextItem{300, 150, 360, 190, "Big"};
  desktop.textItems[4] = TextItem{96, 150, 140, 180, "  "};  // blanks over the Y axis
  desktop.textItemCount = 4;
  RedrawDesktop();
  EXPECT_EQ(TextAt(300, 100, 5), "Plain");
  EXPECT_EQ(TextAt(300, 120, 3), "Box");
  EXPECT_GT(CountPixels(300, 150, 360, 190, 15), 300);
  EXPECT_EQ(CountPixels(361, 150, 400, 200, 15) + CountPixels(300, 191, 360, 200, 15), 0);
  // Items are drawn last: a boxed one clears its box, axis and ticks included.
  EXPECT_EQ(CountPixels(96, 150, 140, 180, 15), 0);
  EXPECT_EQ(ReadPixel(100, 181), 15);
  EXPECT_EQ(desktop.textItems[2].right, 323);
}

TEST_F(DrawingTest, CleanScreenRemovesPlottedCurves) {
  DrawLine(120, 200, 400, 60);
  DrawCircle(300, 150, 20);
  const int curves = Ink();
  RedrawDesktop();
  EXPECT_LT(Ink(), curves);
  EXPECT_EQ(ReadPixel(400, 60), 0);
  EXPECT_EQ(TextAt(418, 229, 4), " 100");
}

}  // namespace
}  // namespace quorvantix
