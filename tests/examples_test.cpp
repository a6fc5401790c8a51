// The two built-in examples loaded from the File menu: the model they write and a
// few pixels of the desktop they draw.
#include <gtest/gtest.h>

#include <string>

#include "desktop/model.h"
#include "equations/editor_window.h"
#include "equations/language.h"
#include "platform/screen.h"
#include "support/desktop_script.h"
#include "support/scenario.h"

namespace quorvantix {
namespace {

using test_support::ChooseMenuItem;
using test_support::ProgramTest;

struct Graph {
  float originX, originY;
  float xNegEnd, yNegEnd, zNegEnd, xPosEnd, yPosEnd, zPosEnd;
  float xMinValue, yMinValue, zMinValue, xMaxValue, yMaxValue, zMaxValue;
  float xScale, yScale, zScale;
};

void ExpectGraph(int slot, const Graph& want) {
  SCOPED_TRACE(slot);
  const GraphEntry& e = desktop.graphs[static_cast<std::size_t>(slot)];
  EXPECT_EQ(e.originX, want.originX);
  EXPECT_EQ(e.originY, want.originY);
  EXPECT_EQ(e.xNegEnd, want.xNegEnd);
  EXPECT_EQ(e.yNegEnd, want.yNegEnd);
  EXPECT_EQ(e.zNegEnd, want.zNegEnd);
  EXPECT_EQ(e.xPosEnd, want.xPosEnd);
  EXPECT_EQ(e.yPosEnd, want.yPosEnd);
  EXPECT_EQ(e.zPosEnd, want.zPosEnd);
  EXPECT_EQ(e.xMinValue, want.xMinValue);
  EXPECT_EQ(e.yMinValue, want.yMinValue);
  EXPECT_EQ(e.zMinValue, want.zMinValue);
  EXPECT_EQ(e.xMaxValue, want.xMaxValue);
  EXPECT_EQ(e.yMaxValue, want.yMaxValue);
  EXPECT_EQ(e.zMaxValue, want.zMaxValue);
  EXPECT_FLOAT_EQ(e.xScale, want.xScale);
  EXPECT_FLOAT_EQ(e.yScale, want.yScale);
  EXPECT_FLOAT_EQ(e.zScale, want.zScale);
}

void ExpectItem(int slot, const std::string& text, int left, int top, int right, int bottom) {
  SCOPED_TRACE(slot);
  const TextItem& item = desktop.textItems[static_cast<std::size_t>(slot)];
  EXPECT_EQ(item.text, text);
  EXPECT_EQ(item.left, left);
  EXPECT_EQ(item.top, top);
  EXPECT_EQ(item.right, right);
  EXPECT_EQ(item.bottom, bottom);
}

class ExamplesTest : public ProgramTest {
 protected:
  // Three typed items and a second graph, so the example has something to replace.
  void FillDesktop() {
    host.Key("a");
    for (int k = 1; k <= 3; ++k) {
      ChooseMenuItem(host, kEditMenu, kInsertTextItem);
      host.Type("abc\r");
      host.Drag(8, 325, 300, 70 + 30 * k);
    }
    ChooseMenuItem(host, kEditMenu, kAddGraphItem);
  }
};

TEST_F(ExamplesTest, ThrowingExampleReplacesTheDesktop) {
  FillDesktop();
  ChooseMenuItem(host, kFileMenu, kThrowingItem);
  RunProgram();
  EXPECT_EQ(equationWindow.windowLeft, 150);
  EXPECT_EQ(equationWindow.windowTop, 300);
  EXPECT_EQ(equationWindow.windowRight, 500);
  EXPECT_EQ(equationWindow.windowBottom, 325);
  EXPECT_EQ(language.equationLines, "x=5*t : y=50*t-.5*32*t^2 : draw=-1");
  ExpectGraph(0, {50, 250, 0, 0, 0, 550, 192, 0, 0, 0, 0, 100, 50, 0, 5.5f, -3.84f, 0});
  for (int g = 1; g < kGraphCount; ++g) EXPECT_EQ(desktop.graphs[static_cast<std::size_t>(g)].originX, -1) << g;
  // The added graph keeps its other fields while free.
  EXPECT_EQ(desktop.graphs[1].xPosEnd, 20);
  EXPECT_EQ(desktop.currentGraph, 0);
  ExpectItem(1, "_/\\_", 150, 175, 500, 249);
  ExpectItem(2, "Throw a ball over the hill. Make it hit at x=100. Units=feet", 20, 20, 499, 27);
  // Item 3 is emptied but keeps where it was dropped.
  ExpectItem(3, "", 300, 160, 323, 167);
  EXPECT_EQ(desktop.textItemCount, 2);

  EXPECT_EQ(ReadPixel(599, 250), 15);
  EXPECT_EQ(ReadPixel(50, 59), 15);
  EXPECT_EQ(test_support::TextAt(568, 254, 4), " 100");
  EXPECT_EQ(test_support::TextAt(22, 58, 3), " 50");
  EXPECT_EQ(test_support::TextAt(20, 20, 60), desktop.textItems[2].text);
  // The hill: flat at the bottom of its box at both ends, its top near the middle.
  EXPECT_GT(test_support::CountPixels(150, 240, 230, 249, 15), 0);
  EXPECT_GT(test_support::CountPixels(310, 175, 340, 200, 15), 0);
  EXPECT_EQ(test_support::CountPixels(150, 175, 200, 200, 15), 0);
  // Nothing is left of the typed items or the added graph.
  EXPECT_EQ(test_support::CountPixels(290, 95, 340, 170, 15), 0);
  EXPECT_EQ(test_support::CountPixels(0, 28, 45, 45, 15), 0);
}

TEST_F(ExamplesTest, MultiGraphExampleHasA2DAndA3DGraph) {
  FillDesktop();
  ChooseMenuItem(host, kFileMenu, kMultiGraphItem);
  RunProgram();
  EXPECT_EQ(equationWindow.windowLeft, 100);
  EXPECT_EQ(equationWindow.windowTop, 300);
  EXPECT_EQ(equationWindow.windowRight, 400);
  EXPECT_EQ(equationWindow.windowBottom, 340);
  EXPECT_EQ(language.equationLines, "X=75*SIN(50*t) : Y=75*sin(50*t+90)\rX1=X : Y1=0 : Z1=Y\rDraw=-1");
  ExpectGraph(0, {125, 150, -100, -70, 0, 100, 70, 0, -100, -100, 0, 100, 100, 0, 1, -0.7f, 0});
  ExpectGraph(1, {375, 150, -100, -70, -100, 100, 70, 100, -100, -100, -100, 100, 100, 100, 1, -0.7f, 1});
  for (int g = 2; g < kGraphCount; ++g) EXPECT_EQ(desktop.graphs[static_cast<std::size_t>(g)].originX, -1) << g;
  EXPECT_EQ(desktop.currentGraph, 0);
  ExpectItem(1, "3D Multi-Graph Example", 20, 20, 195, 27);
  ExpectItem(2, std::string(1, static_cast<char>(137)), 345, 129, 405, 171);
  EXPECT_EQ(desktop.textItems[3].text, "");
  EXPECT_EQ(desktop.textItems[3].left, 300);
  EXPECT_EQ(desktop.textItemCount, 2);

  // Graph 1's Z axis from (445.7, 79.3) to (304.3, 220.7), on the nearest pixels.
  EXPECT_EQ(ReadPixel(446, 79), 15);
  EXPECT_EQ(ReadPixel(410, 115), 15);
  EXPECT_EQ(ReadPixel(304, 221), 15);
  EXPECT_EQ(ReadPixel(302, 223), 0);
  // Graph O: "-100" from each negative end, " 100" up to each positive end.
  EXPECT_EQ(test_support::TextAt(25, 154, 4), "-100");
  EXPECT_EQ(test_support::TextAt(193, 154, 4), " 100");
  EXPECT_EQ(test_support::TextAt(89, 80, 4), " 100");
  EXPECT_EQ(test_support::TextAt(89, 212, 4), "-100");
  EXPECT_EQ(test_support::TextAt(20, 20, 22), "3D Multi-Graph Example");
  EXPECT_GT(test_support::CountPixels(345, 129, 405, 171, 15), 100);
}

TEST_F(ExamplesTest, LoadingAnExampleWipesWhatWasDrawnOnTheScreen) {
  // The hint lines printed under the desktop after start-up stand for anything
  // drawn outside the model, such as plotted curves.
  for (int item : {kThrowingItem, kMultiGraphItem}) {
    SCOPED_TRACE(item);
    host = HeadlessHost{};
    SetUp();
    host.Key("a");
    ChooseMenuItem(host, kFileMenu, item);
    RunProgram();
    EXPECT_EQ(test_support::TextRow(40), "");
    EXPECT_EQ(test_support::TextRow(41), "");
  }
}

TEST_F(ExamplesTest, InsertTextAfterAnExampleReusesSlot3) {
  FillDesktop();
  ChooseMenuItem(host, kFileMenu, kThrowingItem);
  ChooseMenuItem(host, kEditMenu, kInsertTextItem);
  host.Type("new\r");
  RunProgram();
  ExpectItem(3, "new", 8, 325, 31, 332);
  EXPECT_EQ(desktop.textItemCount, 3);
}

}  // namespace
}  // namespace quorvantix
