// Graph editing with the mouse: origin drags and deletion, axis-end drags by zone,
// the captions on the menu bar row, and blocks too large to carry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/main_loop.h"
#include "desktop/desktop_file.h"
#include "desktop/file_commands.h"
#include "desktop/model.h"
#include "equations/editor_window.h"
#include "equations/language.h"
#include "platform/errors.h"
#include "platform/screen.h"
#include "support/desktop_script.h"
#include "support/scenario.h"

namespace quorvantix {
namespace {

using testing::ChooseMenuItem;
using testing::ProgramTest;

struct Drag {
  int x1, y1, x2, y2;
};

// What the desktop holds before the drags of a case.
enum class Start { StartUp, NewGraph, MultiGraph };

void Prepare(HeadlessHost& host, Start start) {
  host.Key("a");
  if (start == Start::NewGraph) ChooseMenuItem(host, kEditMenu, kAddGraphItem);
  if (start == Start::MultiGraph) ChooseMenuItem(host, kFileMenu, kMultiGraphItem);
}

class GraphEditingTest : public ProgramTest {
 protected:
  // A fresh program and host for the next row of a table.
  void Restart() {
    host = HeadlessHost{};
    SetUp();
  }
};

TEST_F(GraphEditingTest, OriginDragMovesTheGraphToWholePixels) {
  host.Key("a");
  host.Drag(101, 226, 201, 261);
  RunProgram();
  const GraphEntry& o = desktop.graphs[0];
  EXPECT_EQ(o.originX, 201);
  EXPECT_EQ(o.originY, 261);
  EXPECT_EQ(o.xPosEnd, 350);
  EXPECT_EQ(o.yPosEnd, 200);
  EXPECT_EQ(desktop.currentGraph, 0);
  EXPECT_EQ(LastErrorRaised(), 0);
  // Repainted at the new place only.
  EXPECT_EQ(ReadPixel(400, 261), 15);
  EXPECT_EQ(ReadPixel(201, 100), 15);
  EXPECT_EQ(testing::CountPixels(100, 225, 190, 225, 15), 0);
  EXPECT_TRUE(host.PointerVisible());
}

TEST_F(GraphEditingTest, ReleasePointsDecideBetweenMoveAndDeletion) {
  // Graph O's block reaches 32 pixels left of the origin, 200 up, 350 right, 12 down.
  struct Case {
    int x, y;
    bool kept;
  };
  const Case cases[] = {
      {36, 225, true},  {35, 225, false},  {200, 209, true}, {200, 208, false},
      {288, 225, true}, {289, 225, false}, {200, 336, true}, {200, 337, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    Restart();
    host.Key("a");
    host.Drag(100, 225, c.x, c.y);
    RunProgram();
    if (c.kept) {
      EXPECT_EQ(desktop.graphs[0].originX, c.x);
      EXPECT_EQ(desktop.graphs[0].originY, c.y);
    } else {
      EXPECT_EQ(desktop.graphs[0].originX, -1);
      EXPECT_EQ(testing::CountPixels(0, 9, 639, 349, 15), 0);  // nothing left on the desktop
    }
    EXPECT_EQ(LastErrorRaised(), 0);
  }
}

// A graph whose block already breaks the release limits where it stands (its X end
// at the screen's edge, a long Z half) is only selected by a click on its origin; a
// release anywhere else after a move still deletes it.
TEST_F(GraphEditingTest, AClickNeverDeletesAGraph) {
  struct Case {
    const char* name;
    Start start;
    std::vector<Drag> shape;
    int graph;
    int pressX, pressY;
    std::vector<std::pair<int, int>> moves;  // the pointer's way before the release
    bool kept;
  };
  const Case cases[] = {
      {"X end at 639, a click", Start::StartUp, {{450, 225, 639, 225}}, 0, 100, 225, {}, true},
      {"X end at 639, a click beside the origin", Start::StartUp, {{450, 225, 639, 225}}, 0, 102, 223, {}, true},
      {"a long Z half, a click", Start::MultiGraph, {{304, 221, 639, 0}}, 1, 375, 150, {}, true},
      {"moved away and back", Start::StartUp, {{450, 225, 639, 225}}, 0, 100, 225, {{200, 200}, {100, 225}}, true},
      {"moved and dropped", Start::StartUp, {{450, 225, 639, 225}}, 0, 100, 225, {{110, 225}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    Prepare(host, c.start);
    for (const Drag& d : c.shape) host.Drag(d.x1, d.y1, d.x2, d.y2);
    RunProgram();
    const GraphEntry before = desktop.graphs[static_cast<std::size_t>(c.graph)];
    Restart();
    Prepare(host, c.start);
    for (const Drag& d : c.shape) host.Drag(d.x1, d.y1, d.x2, d.y2);
    host.MoveMouse(c.pressX, c.pressY).PressLeft();
    for (const auto& [x, y] : c.moves) host.MoveMouse(x, y);
    host.ReleaseLeft();
    RunProgram();
    const GraphEntry& g = desktop.graphs[static_cast<std::size_t>(c.graph)];
    if (c.kept) {
      EXPECT_EQ(g.originX, before.originX);
      EXPECT_EQ(g.originY, before.originY);
      // Drawn again where it was: the last pixel of its X axis.
      EXPECT_EQ(ReadPixel(static_cast<int>(before.originX + before.xPosEnd) - 1, static_cast<int>(before.originY)), 15);
    } else {
      EXPECT_EQ(g.originX, -1);
    }
    EXPECT_EQ(LastErrorRaised(), 0);
    EXPECT_TRUE(host.PointerVisible());
  }
}

TEST_F(GraphEditingTest, ADeletedGraphOIsTheFirstSlotAddGraphReuses) {
  host.Key("a");
  host.Drag(100, 225, 10, 225);
  ChooseMenuItem(host, kEditMenu, kAddGraphItem);
  RunProgram();
  const GraphEntry& o = desktop.graphs[0];
  EXPECT_EQ(o.originX, 20);
  EXPECT_EQ(o.originY, 30);
  EXPECT_EQ(o.zPosEnd, -1);
  EXPECT_EQ(desktop.graphs[1].originX, -1);
  EXPECT_EQ(desktop.currentGraph, 0);
}

struct AxisCase {
  const char* name;
  Start start;
  std::vector<Drag> drags;
  int graph;
  char axis;
  float posEnd, negEnd, maxValue, minValue, scale;
};

// Graph O at start-up: origin (100, 225), Y end (100, 25), X end (450, 225).
// The new graph: origin (20, 30), its 2-D Z end 0.7 pixels up and right of it.
// Graph 1 of the multi-graph example: origin (375, 150), Z end (304.3, 220.7).
// One case a row reads best.
// clang-format off
const AxisCase kAxisCases[] = {
    {"XPositive", Start::StartUp, {{450, 225, 500, 215}}, 0, 'X', 400, 0, 110, 0, 400.0f / 110},
    {"XPositiveZeroValueBecomesOne", Start::StartUp, {{450, 225, 500, 325}}, 0, 'X', 400, 0, 1, 0, 400},
    {"XNegative", Start::StartUp, {{450, 225, 50, 225}}, 0, 'X', 350, -50, 100, -14, 3.5f},
    {"XNearOriginRemovesTheNegativeHalf", Start::StartUp, {{450, 225, 50, 225}, {450, 225, 108, 225}}, 0, 'X', 350, 0, 100, 0, 3.5f},
    // R(-2.57) = -2.5: -50 * 18 / 350.
    {"XTruncatesToOneDecimalAboveMinusTen", Start::StartUp, {{450, 225, 50, 225}, {450, 225, 450, 307}}, 0, 'X', 350, -50, 18, -2.5f, 350.0f / 18},
    // R(-12.71) = -12: -50 * 89 / 350.
    {"XTruncatesToWholeBelowMinusTen", Start::StartUp, {{450, 225, 50, 225}, {450, 225, 450, 236}}, 0, 'X', 350, -50, 89, -12, 350.0f / 89},
    // R(3.9) = 3: -50 * -24 / 308.
    {"XTruncatesPositiveToWhole", Start::StartUp, {{450, 225, 50, 225}, {450, 225, 408, 349}}, 0, 'X', 308, -50, -24, 3, 308.0f / -24},
    {"YPositive", Start::StartUp, {{100, 25, 130, 50}}, 0, 'Y', 175, 0, 130, 0, -175.0f / 130},
    {"YPositiveZeroValueBecomesOne", Start::StartUp, {{100, 25, 0, 50}}, 0, 'Y', 175, 0, 1, 0, -175},
    {"YNegative", Start::StartUp, {{100, 25, 100, 300}}, 0, 'Y', 200, -75, 100, -37, -2},
    {"YNearOrigin", Start::StartUp, {{100, 25, 100, 300}, {100, 25, 100, 220}}, 0, 'Y', 200, 0, 100, 0, -2},
    {"YPositiveKeepsTheNegativeHalf", Start::StartUp, {{100, 25, 100, 300}, {100, 25, 100, 125}}, 0, 'Y', 100, -75, 100, -75, -1},
    {"ZOfA2DGraphTurnsIt3D", Start::NewGraph, {{24, 30, 0, 50}}, 1, 'Z', 28.28428f, 0, 1, 0, 28.28428f},
    {"ZPositive", Start::MultiGraph, {{304, 221, 290, 235}}, 1, 'Z', 120.20819f, -100, 100, -83, 1.2020819f},
    {"ZAcrossAddsToTheValue", Start::MultiGraph, {{304, 221, 300, 215}}, 1, 'Z', 98.99498f, -100, 114, -115, 98.99498f / 114},
    {"ZNegative", Start::MultiGraph, {{304, 221, 420, 105}}, 1, 'Z', 100, -63.63963f, 100, -63, 1},
    {"ZNearOrigin", Start::MultiGraph, {{304, 221, 372, 153}}, 1, 'Z', 100, 0, 100, 0, 1},
};
// clang-format on

void PrintTo(const AxisCase& c, std::ostream* os) { *os << c.name; }

class AxisEndTest : public ProgramTest, public ::testing::WithParamInterface<AxisCase> {};

TEST_P(AxisEndTest, ReleasePointSetsTheFourValuesAndTheScale) {
  const AxisCase& c = GetParam();
  Prepare(host, c.start);
  for (const Drag& d : c.drags) host.Drag(d.x1, d.y1, d.x2, d.y2);
  RunProgram();
  const GraphEntry& e = desktop.graphs[static_cast<std::size_t>(c.graph)];
  struct Values {
    float posEnd, negEnd, maxValue, minValue, scale;
  };
  const Values got = c.axis == 'X'   ? Values{e.xPosEnd, e.xNegEnd, e.xMaxValue, e.xMinValue, e.xScale}
                     : c.axis == 'Y' ? Values{e.yPosEnd, e.yNegEnd, e.yMaxValue, e.yMinValue, e.yScale}
                                     : Values{e.zPosEnd, e.zNegEnd, e.zMaxValue, e.zMinValue, e.zScale};
  EXPECT_FLOAT_EQ(got.posEnd, c.posEnd);
  EXPECT_FLOAT_EQ(got.negEnd, c.negEnd);
  EXPECT_FLOAT_EQ(got.maxValue, c.maxValue);
  EXPECT_FLOAT_EQ(got.minValue, c.minValue);
  EXPECT_FLOAT_EQ(got.scale, c.scale);
  EXPECT_EQ(LastErrorRaised(), 0);
  EXPECT_TRUE(host.PointerVisible());
}

INSTANTIATE_TEST_SUITE_P(Zones, AxisEndTest, ::testing::ValuesIn(kAxisCases),
                         [](const ::testing::TestParamInfo<AxisCase>& row) { return std::string(row.param.name); });

TEST_F(GraphEditingTest, AxisDragRepaintsTheAxisWithItsNewEndLabel) {
  host.Key("a");
  host.Drag(450, 225, 500, 215);
  RunProgram();
  EXPECT_EQ(ReadPixel(495, 225), 15);
  EXPECT_EQ(ReadPixel(505, 225), 0);
  // " 110" ends just left of the new end, under the axis; the old " 100" is gone.
  EXPECT_EQ(testing::TextAt(468, 229, 4), " 110");
  EXPECT_EQ(testing::CountPixels(418, 229, 449, 236, 15), 0);
}

// While an axis end is held, every step takes the axis line and its end labels off
// before it reads the pointer: the exclusive-or labels of the drag must land exactly
// on those of the repaint and of the step before. Each script ends with the button
// down, at such a read, so the areas below hold nothing of the axis.
TEST_F(GraphEditingTest, AHeldAxisEndTakesItsLineAndLabelsOff) {
  struct Area {
    int x1, y1, x2, y2;
  };
  struct Case {
    const char* name;
    Start start;
    Drag held;  // pressed at (x1, y1), held at (x2, y2)
    std::vector<Area> blank;
  };
  const Case cases[] = {
      // Graph O's X axis with " 100" under its end, now " 110" under (500, 225).
      {"X", Start::StartUp, {450, 225, 500, 215}, {{100, 225, 639, 225}, {0, 229, 639, 236}}},
      // Graph O's Y axis with " 100" left of its end, now " 130" left of (100, 50).
      {"Y", Start::StartUp, {100, 25, 130, 50}, {{100, 9, 100, 225}, {0, 9, 95, 300}}},
      // Graph 1's Z axis: two of its line pixels between ticks, the " 100" at its
      // positive end (also where " 100" stands for the held end) and the "-100" at
      // its negative end, right of the negative end's tick.
      {"Z",
       Start::MultiGraph,
       {304, 221, 290, 235},
       {{420, 105, 420, 105}, {330, 195, 330, 195}, {258, 213, 303, 234}, {447, 79, 477, 86}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    Prepare(host, c.start);
    host.MoveMouse(c.held.x1, c.held.y1).PressLeft().MoveMouse(c.held.x2, c.held.y2);
    RunProgram();
    for (const Area& a : c.blank) {
      EXPECT_EQ(testing::CountPixels(a.x1, a.y1, a.x2, a.y2, 15), 0)
          << a.x1 << "," << a.y1 << "-" << a.x2 << "," << a.y2;
    }
  }
}

// The caption a drag prints on the menu bar row is seen while the button is still
// down: each script here ends in the middle of the drag.
TEST_F(GraphEditingTest, DragsPrintTheirCaptionFromColumn60) {
  struct Case {
    const char* name;
    int x, y;            // the handle of graph 1, moved to (300, 100) with its origin
    const char* rowEnd;  // row 1 from column 60
    int current;
  };
  const Case cases[] = {
      {"origin", 300, 100, " VeltraneLabs Graph 1", 1},
      {"X end: column 80 keeps the old title", 320, 100, "VeltraneLabs Graph 1O", 1},
      {"Y end: the title stays", 300, 80, " VeltraneLabs Graph O", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    host.Key("a");
    ChooseMenuItem(host, kEditMenu, kAddGraphItem);
    host.Drag(20, 30, 300, 100);
    host.Click(100, 225);  // makes graph O current again
    host.MoveMouse(c.x, c.y).PressLeft().MoveMouse(c.x + 1, c.y + 1);
    RunProgram();
    EXPECT_EQ(testing::TextRow(1).substr(59), c.rowEnd);
    EXPECT_EQ(desktop.currentGraph, c.current);
  }
}

TEST_F(GraphEditingTest, YEndDragLeavesTheCurrentGraphAlone) {
  host.Key("a");
  ChooseMenuItem(host, kEditMenu, kAddGraphItem);
  host.Drag(100, 25, 100, 60);
  RunProgram();
  EXPECT_EQ(desktop.graphs[0].yPosEnd, 165);
  EXPECT_EQ(desktop.currentGraph, 1);
  EXPECT_EQ(testing::TextRow(1).substr(60), "VeltraneLabs Graph 1");
}

TEST_F(GraphEditingTest, TheZEndUnderADroppedOriginIsHandledWithTheButtonUp) {
  // A graph toggled to 3-D and back keeps zMaxValue 1 with zPosEnd -1; its Z end lies
  // under the released origin, so the same scan rescales Z from those values.
  host.Key("a");
  ChooseMenuItem(host, kEditMenu, kAddGraphItem);
  ChooseMenuItem(host, kEditMenu, kToggle3DItem);
  ChooseMenuItem(host, kEditMenu, kToggle3DItem);
  host.Drag(20, 30, 200, 100);
  RunProgram();
  const GraphEntry& g = desktop.graphs[1];
  EXPECT_EQ(g.originX, 200);
  EXPECT_EQ(g.zPosEnd, -1);
  EXPECT_EQ(g.zMaxValue, 1);
  EXPECT_EQ(g.zScale, -1);
}

TEST_F(GraphEditingTest, BlocksThatCannotBeCarriedStillMoveTheGraph) {
  struct Case {
    const char* name;
    Start start;
    std::vector<Drag> shape;
    int graph;
    Drag move;
  };
  const Case cases[] = {
      // 563 x 228 pixels need more words than the save buffer holds.
      {"too large", Start::StartUp, {{450, 225, 630, 225}, {100, 25, 100, 10}}, 0, {100, 225, 90, 230}},
      // A long negative Z half reaches above the top of the screen.
      {"off the screen", Start::MultiGraph, {{304, 221, 639, 0}}, 1, {375, 150, 380, 260}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    Prepare(host, c.start);
    for (const Drag& d : c.shape) host.Drag(d.x1, d.y1, d.x2, d.y2);
    host.Drag(c.move.x1, c.move.y1, c.move.x2, c.move.y2);
    RunProgram();
    const GraphEntry& g = desktop.graphs[static_cast<std::size_t>(c.graph)];
    EXPECT_EQ(g.originX, c.move.x2);
    EXPECT_EQ(g.originY, c.move.y2);
    EXPECT_EQ(LastErrorRaised(), 0);
    EXPECT_TRUE(host.PointerVisible());
  }
}

// A rescale whose end value or scale would overflow single precision is the overflow
// error: the axis keeps its values, and the desktop still saves as one the program opens.
TEST_F(GraphEditingTest, ARescaleThatWouldOverflowChangesNothing) {
  struct Case {
    const char* name;
    std::string xFields;  // graph O's X axis
    Drag drag;
  } const cases[] = {
      {"the other end's value", "xNegEnd=-100 xPosEnd=300 xMinValue=-100 xMaxValue=1e37", {400, 225, 380, 215}},
      {"a new negative half", "xNegEnd=0 xPosEnd=10 xMinValue=0 xMaxValue=3e38", {110, 225, 80, 225}},
      {"the scale", "xNegEnd=0 xPosEnd=300 xMinValue=0 xMaxValue=1e-38", {400, 225, 380, 225}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    host.SetFile("big.qvx",
                 "Quorvantix desktop 1\nwindow left=0 top=301 right=639 bottom=349\n"
                 "desktop currentGraph=0 textItemCount=1\n"
                 "graph 0 originX=100 originY=225 " +
                     c.xFields +
                     " yNegEnd=0 zNegEnd=0 yPosEnd=200 zPosEnd=0 yMinValue=0 zMinValue=0 yMaxValue=100 "
                     "zMaxValue=0 xScale=1 yScale=-2 zScale=0\nequations lines=1\nY=X\n");
    fileCommands.startupFile = "big.qvx";
    host.Key("a");
    host.Drag(c.drag.x1, c.drag.y1, c.drag.x2, c.drag.y2).Key(" ");
    RunProgram();
    EXPECT_EQ(LastErrorRaised(), kOverflow);
    DesktopFile opened;
    std::string message;
    ASSERT_TRUE(ParseDesktopFile(*host.File("big.qvx"), opened, message)) << message;
    const DesktopFile now = CaptureDesktop(equationWindow, language.equationLines);
    EXPECT_TRUE(now == opened);
    DesktopFile readBack;
    EXPECT_TRUE(ParseDesktopFile(FormatDesktopFile(now), readBack, message)) << message;
    EXPECT_TRUE(host.PointerVisible());
  }
}

}  // namespace
}  // namespace quorvantix
