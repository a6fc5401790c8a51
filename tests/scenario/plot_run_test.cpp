// The plot run through the whole program on a virtual clock: curves, markers and
// ball faces moved by exclusive-or, the ways a run ends, and the constants line.
#include "equations/plot_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/program_state.h"
#include "core/startup.h"
#include "desktop/model.h"
#include "equations/editor_window.h"
#include "equations/language.h"
#include "headless/program_run.h"
#include "platform/errors.h"
#include "platform/font.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/screen.h"
#include "support/desktop_script.h"
#include "support/scenario.h"

namespace quorvantix {
namespace {

using test_support::TextAt;
using Pixels = std::array<std::uint8_t, kScreenWidth * kScreenHeight>;
using Script = std::function<void(HeadlessHost&)>;

float Value(int slot) { return language.variableValues[static_cast<std::size_t>(slot)]; }

float ValueOf(const std::string& name) {
  for (std::size_t slot = 0; slot < language.variableNames.size(); ++slot) {
    if (language.variableNames[slot] == name) return language.variableValues[slot];
  }
  ADD_FAILURE() << "no variable " << name;
  return 0;
}

// Past the start-up prompt a key opens the editor; "Y=X" is replaced by text.
void OpenEditorWith(HeadlessHost& host, const std::string& text) {
  host.Key("a").Key("a");
  for (int i = 0; i < 3; ++i) host.ExtendedKey(kScanDelete);
  host.Type(text);
}

// File → Throwing Ex. on the desktop, then a key opens the editor on its equations.
void OpenThrowingExample(HeadlessHost& host) {
  host.Key("a");
  host.MoveMouse(40, 3).PressLeft().MoveMouse(40, 4).MoveMouse(40, 8 * 2 + 3).ReleaseLeft();
  host.Key("a");
}

// Whether text stands at text row `row` from column 1, judged on glyph rows 1 to 7
// (the editor's line at y = 8 crosses the top pixel row of row 2).
bool ShowsText(int row, const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto& glyph = kFontGlyphs[static_cast<unsigned char>(text[i])];
    for (int r = 1; r < 8; ++r) {
      for (int c = 0; c < 8; ++c) {
        const bool ink = (glyph[static_cast<std::size_t>(r)] >> (7 - c)) & 1;
        const int x = static_cast<int>(i) * 8 + c;
        if ((ReadPixel(x, (row - 1) * 8 + r) != 0) != ink) return false;
      }
    }
  }
  return true;
}

// The editor's titles, with its message where the run's status text stood.
// Equal screens, or the box around the pixels that differ.
::testing::AssertionResult SameScreen(const Pixels& shown, const Pixels& expected) {
  int left = kScreenWidth, top = kScreenHeight, right = -1, bottom = -1, count = 0;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const auto i = static_cast<std::size_t>(y * kScreenWidth + x);
      if (shown[i] == expected[i]) continue;
      ++count;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (count == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << count << " pixels differ in (" << left << ", " << top << ")–(" << right
                                       << ", " << bottom << ")";
}

bool EditorOpen() { return TextAt(0, 0, 12) == " Equations" && TextAt(8 * 48, 0, 30) == "Click on Graphs to Plot"; }

class PlotRunTest : public test_support::ProgramTest {
 protected:
  // The screen a separate fresh program shows at the end of a script; the fixture's
  // program is reset afterwards.
  Pixels ReferenceScreen(const Script& script) {
    HeadlessHost reference;
    test_support::FreshProgram(reference);
    script(reference);
    test_support::RunProgramScript();
    const Pixels pixels = screen.pixels;
    ResetProgramState();
    InstallHost(&host);
    return pixels;
  }

  // The reference screen with the sprite of each slot put by exclusive-or at its place.
  struct Marker {
    float x;
    float y;
    int slot;
  };
  static Pixels WithMarkers(const Pixels& reference, const std::vector<Marker>& markers) {
    const Pixels shown = screen.pixels;
    screen.pixels = reference;
    for (const Marker& m : markers) PutImage(m.x, m.y, images.spriteStore, SpriteIndex(m.slot), PutMode::PutXor);
    const Pixels expected = screen.pixels;
    screen.pixels = shown;
    return expected;
  }
};

TEST_F(PlotRunTest, YEqualsXDrawsItsSegmentsAndEndsOneStepPastTheAxisEnd) {
  host.Key("a").Key("a").Key("\t");
  RunProgram();
  EXPECT_EQ(language.equationLines, "Y=X\r");
  EXPECT_EQ(Value(kSlotX), 101.0f);
  EXPECT_FLOAT_EQ(plotRun.previousX[1], 453.5f);
  EXPECT_FLOAT_EQ(plotRun.previousY[1], 23.0f);
  for (const auto& [x, y] : {std::pair{275, 125}, {450, 25}, {454, 23}, {107, 221}}) {
    SCOPED_TRACE(::testing::Message() << "pixel " << x << "," << y);
    EXPECT_EQ(ReadPixel(x, y), 15);
  }
  EXPECT_EQ(ReadPixel(456, 22), 0);
  EXPECT_TRUE(EditorOpen());
  EXPECT_EQ(mouseDriver.hideCount, 0);  // hidden while plotting, shown again in the editor
}

struct MarkerCase {
  const char* text;
  int slot;  // the image left at the last point
  float dx, dy;
};

TEST_F(PlotRunTest, MarkersMoveByExclusiveOrAndOnlyTheLastOneStays) {
  const MarkerCase cases[] = {
      {"y=x : draw=1", 1, 4, 4},
      {"y=20:draw=-x", 147, 7, 6},  // DRAW −101 turns the face 10 steps on from 137
      {"y=x:draw=-5", 137, 7, 6},
      {"y=50:draw=-365", 137, 7, 6},  // the faces repeat every 360 units
  };
  for (const MarkerCase& c : cases) {
    SCOPED_TRACE(c.text);
    const Pixels reference = ReferenceScreen([&](HeadlessHost& h) {
      OpenEditorWith(h, c.text);
      h.ExtendedKey(kScanHome);
    });
    OpenEditorWith(host, c.text);
    host.Key("\t");
    RunProgram();
    EXPECT_EQ(Value(kSlotX), 101.0f);
    if (c.slot >= kFirstBallFace) {
      EXPECT_EQ(plotRun.ballImage[1], static_cast<float>(c.slot));
    }
    const Pixels expected =
        WithMarkers(reference, {{plotRun.previousX[1] - c.dx, plotRun.previousY[1] - c.dy, c.slot}});
    EXPECT_TRUE(SameScreen(screen.pixels, expected));
  }
}

TEST_F(PlotRunTest, ThrowingExampleRunsAboutTwentySecondsAndErasesEveryFace) {
  const Pixels reference = ReferenceScreen(OpenThrowingExample);
  OpenThrowingExample(host);
  host.Key("\t").Wait(25);
  RunProgram();
  EXPECT_GT(Value(kSlotX), 100.0f);
  EXPECT_GT(Value(kSlotT), 20.0f);
  EXPECT_LT(Value(kSlotT), 20.2f);
  // The ball fell out of sight, so every face it showed has been put twice.
  EXPECT_TRUE(SameScreen(screen.pixels, reference));
  EXPECT_TRUE(EditorOpen());
}

TEST_F(PlotRunTest, AKeyHaltsTheRunAndLeavesTheBallWhereItWas) {
  const Pixels reference = ReferenceScreen(OpenThrowingExample);
  OpenThrowingExample(host);
  host.Key("\t").Wait(1).Key(" ");
  RunProgram();
  EXPECT_LT(Value(kSlotX), 10.0f);
  EXPECT_NEAR(Value(kSlotT), 1.0f, 0.1f);
  EXPECT_EQ(plotRun.ballImage[1], 137.0f);
  const Pixels expected = WithMarkers(reference, {{plotRun.previousX[1] - 7, plotRun.previousY[1] - 6, 137}});
  EXPECT_TRUE(SameScreen(screen.pixels, expected));
  EXPECT_TRUE(EditorOpen());
}

TEST_F(PlotRunTest, BallFacesOnLinesPastTenAreErasedToo) {
  std::string text;
  for (int k = 1; k <= 12; ++k) text += "y=" + std::to_string(8 * k) + ":draw=-x" + (k < 12 ? "\r" : "");
  const Pixels reference = ReferenceScreen([&](HeadlessHost& h) {
    OpenEditorWith(h, text);
    h.ExtendedKey(kScanHome);
  });
  OpenEditorWith(host, text);
  host.Key("\t");
  RunProgram();
  std::vector<Marker> faces;
  for (std::size_t line = 1; line <= 12; ++line) {
    EXPECT_EQ(plotRun.ballImage[line], 147.0f);
    faces.push_back({plotRun.previousX[line] - 7, plotRun.previousY[line] - 6, 147});
  }
  EXPECT_TRUE(SameScreen(screen.pixels, WithMarkers(reference, faces)));
}

TEST_F(PlotRunTest, SyntaxErrorReturnsToTheEditorWithTheMessageOnRowTwo) {
  OpenEditorWith(host, "Y=X,");
  host.Key("\t");
  RunProgram();
  EXPECT_TRUE(ShowsText(2, "Syntax Error"));
  EXPECT_TRUE(EditorOpen());
  EXPECT_EQ(mouseDriver.hideCount, 0);
  EXPECT_EQ(plotRun.previousX[1], 0.0f);
}

struct TrapCase {
  const char* text;
  const char* message;  // on row 4, under "Error Detected" and the number line
};

TEST_F(PlotRunTest, OverflowAndIllegalFunctionCallEndTheRunWithoutWaiting) {
  const TrapCase cases[] = {
      {"Y=X^200", "OverFlow error"},
      {"y=x : sound=10020", "Illegal function call"},
      {"y=x : draw=40000", "OverFlow error"},                             // a character code past 16 bits
      {"Y=200000000000000000000000000000000000000+X", "OverFlow error"},  // the screen point
  };
  for (const TrapCase& c : cases) {
    SCOPED_TRACE(c.text);
    TearDown();
    SetUp();
    OpenEditorWith(host, c.text);
    host.Key("\t");
    RunProgram();
    EXPECT_EQ(TextAt(0, 24, static_cast<int>(std::string(c.message).size())), c.message);
    EXPECT_EQ(Value(kSlotX), 101.0f);
    EXPECT_TRUE(EditorOpen());
  }
}

// Equation lines without a statement plot nothing and evaluate nothing: the run goes
// straight back to the editor. The first case is Y=X plotted, then Equations →
// Erase and CleanScreen → Confirm, after which no stale line end draws a line at y 23.
TEST_F(PlotRunTest, EquationLinesWithoutAStatementGoStraightBackToTheEditor) {
  const Script scripts[] = {
      [](HeadlessHost& h) {
        // The run of 2.5 s is over before the menus are used: a press would halt it.
        h.Key("a").Key("a").Key("\t").Wait(3.0);
        test_support::ChooseMenuItem(h, kEditorEquationsMenu, kEditorEraseItem);
        test_support::ChooseMenuItem(h, kEditorCleanScreenMenu, kEditorConfirmItem);
      },
      [](HeadlessHost& h) { OpenEditorWith(h, "Y="); },
      [](HeadlessHost& h) { OpenEditorWith(h, "  \r\r"); },
      [](HeadlessHost& h) { OpenEditorWith(h, "!A=7"); },
  };
  for (std::size_t i = 0; i < std::size(scripts); ++i) {
    SCOPED_TRACE(i);
    TearDown();
    SetUp();
    scripts[i](host);
    host.Key("\t").Wait(0.5);
    RunProgram();
    EXPECT_TRUE(EditorOpen());
    EXPECT_EQ(Value(kSlotX), 0.0f);
    EXPECT_EQ(Value(kSlotY), 0.0f);
    EXPECT_EQ(test_support::CountPixels(101, 9, kScreenWidth - 1, 224, 15), 0);  // inside graph O and right of it
    EXPECT_EQ(mouseDriver.hideCount, 0);
  }
  EXPECT_EQ(ValueOf("A"), 7.0f);  // the constants line still ran
}

// The constants line is evaluated but not plotted: a face it asks for is not put.
TEST_F(PlotRunTest, TheConstantsLineLeavesNoFaceBehind) {
  const auto faceArea = [] { return test_support::PixelArt(100 - 7, 225 - 6, 16, 13); };
  host.Key("a").Key("a").Key("\t").Wait(0.5);
  RunProgram();
  const std::vector<std::string> plain = faceArea();
  TearDown();
  SetUp();
  OpenEditorWith(host, "!A=1:DRAW=-1\rY=X");
  host.Key("\t").Wait(0.5);
  RunProgram();
  EXPECT_EQ(faceArea(), plain);
  EXPECT_EQ(ValueOf("A"), 1.0f);
  EXPECT_EQ(Value(kSlotDraw), 0.0f);
  EXPECT_EQ(plotRun.ballImage[1], 0.0f);
  EXPECT_EQ(Value(kSlotX), 101.0f);
}

// A constants line without statements ("!" alone) has nothing to evaluate, and the
// equation lines are plotted as usual.
TEST_F(PlotRunTest, AnEmptyConstantsLineStillLetsTheLinesPlot) {
  OpenEditorWith(host, "!\rY=X");
  host.Key("\t").Wait(0.5);
  RunProgram();
  EXPECT_EQ(plotRun.constantsLine, "\r");
  EXPECT_EQ(Value(kSlotX), 101.0f);
  EXPECT_EQ(ReadPixel(275, 125), 15);  // the point X = 50
  EXPECT_TRUE(EditorOpen());
}

// DRAW keeps its value between runs, so a DRAW past 16 bits must not survive the
// overflow it caused: the next run's "Y=X" plots its curve.
TEST_F(PlotRunTest, ADrawPastSixteenBitsIsResetAfterItsOverflow) {
  OpenEditorWith(host, "y=x : draw=40000");
  host.Key("\t").Wait(0.5).ExtendedKey(kScanHome);
  for (int i = 0; i < 17; ++i) host.ExtendedKey(kScanDelete);
  host.Type("Y=X").Key("\t").Wait(0.5);
  RunProgram();
  EXPECT_EQ(language.equationLines, "Y=X\r");
  EXPECT_EQ(Value(kSlotDraw), 0.0f);
  EXPECT_EQ(ReadPixel(275, 125), 15);  // the point X = 50
  EXPECT_EQ(Value(kSlotX), 101.0f);
}

TEST_F(PlotRunTest, PointsFarOffTheScreenDrawNothingAndRaiseNothing) {
  const std::string text = "Y=X*100000-50000";
  const Pixels reference = ReferenceScreen([&](HeadlessHost& h) {
    OpenEditorWith(h, text);
    h.ExtendedKey(kScanHome);
  });
  OpenEditorWith(host, text);
  host.Key("\t");
  RunProgram();
  EXPECT_EQ(Value(kSlotX), 101.0f);
  EXPECT_EQ(LastErrorRaised(), 0);
  EXPECT_TRUE(SameScreen(screen.pixels, reference));
}

TEST_F(PlotRunTest, TheConstantsLineIsEvaluatedOncePerRun) {
  OpenEditorWith(host, "!a=a+1\rY=X");
  host.Key("\t").Wait(3).Key("\t").Wait(3);
  RunProgram();
  EXPECT_EQ(ValueOf("A"), 2.0f);
  EXPECT_EQ(plotRun.constantsLine, "a=a+1\r");
  EXPECT_EQ(plotRun.equationBody, "Y=X\r");
  EXPECT_EQ(Value(kSlotX), 101.0f);
}

TEST_F(PlotRunTest, ARemovedConstantsLineIsNoLongerEvaluated) {
  OpenEditorWith(host, "!a=a+1\rY=X");
  host.Key("\t").Wait(3);
  for (int i = 0; i < 7; ++i) host.ExtendedKey(kScanDelete);  // "!a=a+1" and its carriage return
  host.Key("\t").Wait(3);
  RunProgram();
  EXPECT_EQ(language.equationLines, "Y=X\r");
  EXPECT_EQ(ValueOf("A"), 1.0f);
  EXPECT_EQ(plotRun.constantsLine, "");
  EXPECT_EQ(Value(kSlotX), 101.0f);
}

TEST_F(PlotRunTest, TimeKeepsCountingUpAcrossMidnight) {
  host.SetClock(86400.0 - 1.0);
  // B counts the steps whose T fell below the previous step's.
  OpenEditorWith(host, "X=T*50:Y=X\rB=B+(T<A):A=T");
  host.Key("\t").Wait(5);
  RunProgram();
  EXPECT_EQ(ValueOf("B"), 0.0f);
  EXPECT_GT(Value(kSlotT), 2.0f);
  EXPECT_LT(Value(kSlotT), 2.1f);
  EXPECT_GT(Value(kSlotX), 100.0f);
  EXPECT_TRUE(EditorOpen());
}

// The run's pace: 101 steps of X (1 to 101) take 101 periods of the virtual clock,
// slept rather than spun; 0 is no limit. A records T at the last step.
TEST_F(PlotRunTest, TheAnimationMakesAtMostTheSetNumberOfStepsASecond) {
  struct Case {
    int stepsPerSecond;
    double seconds;  // the run from its first step to its last
  };
  const Case cases[] = {{kDefaultStepsPerSecond, 2.5}, {10, 10.0}, {1000, 0.1}, {0, 0.1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.stepsPerSecond << " steps a second");
    TearDown();
    SetUp();
    plotRun.stepsPerSecond = c.stepsPerSecond;
    OpenEditorWith(host, "Y=X : A=T");
    host.Key("\t").Wait(12);
    const double sleptBefore = host.SleptSeconds();
    RunProgram();
    const double slept = host.SleptSeconds() - sleptBefore;
    EXPECT_EQ(Value(kSlotX), 101.0f);
    EXPECT_TRUE(EditorOpen());
    // T follows the clock in ticks of 1/18.2 s.
    EXPECT_NEAR(ValueOf("A"), c.seconds, 0.12);
    if (c.stepsPerSecond == 0) {
      EXPECT_EQ(slept, 0.0);
    } else {
      // Each step's key and mouse reads take a millisecond each of the host's clock,
      // which the pace does not sleep.
      EXPECT_NEAR(slept, 101.0 / c.stepsPerSecond, 0.21);
    }
  }
}

// A second after Tab the default pace has made about 40 steps; the space bar then
// halts the run and is not typed into the editor.
TEST_F(PlotRunTest, ASpaceOneSecondAfterTabHaltsThePacedRunHalfway) {
  host.Key("a").Key("a").Key("\t").Wait(1).Key(" ").Wait(1);
  RunProgram();
  EXPECT_NEAR(Value(kSlotX), 40.0f, 2.0f);
  EXPECT_EQ(language.equationLines, "Y=X\r");
  EXPECT_TRUE(EditorOpen());
}

// A click or tap during a run halts it a second after Tab, as a key does, and is
// then used up: no second run starts, and a menu choice made during the run is
// not carried out later.
TEST_F(PlotRunTest, AClickDuringARunHaltsItAndIsNotReplayed) {
  struct Case {
    const char* name;
    Script input;  // a second after Tab
  };
  const Case cases[] = {
      {"a click", [](HeadlessHost& h) { h.Click(300, 150); }},
      {"a right click", [](HeadlessHost& h) { h.MoveMouse(300, 150).PressRight().ReleaseRight(); }},
      {"a press held for a second", [](HeadlessHost& h) { h.MoveMouse(300, 150).PressLeft().Wait(1).ReleaseLeft(); }},
      {"CleanScreen pressed, Confirm released on",
       [](HeadlessHost& h) { h.MoveMouse(136, 3).PressLeft().MoveMouse(137, 4).MoveMouse(137, 12).ReleaseLeft(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    host.Key("a").Key("a").Key("\t").Wait(1);
    c.input(host);
    host.Wait(5);
    RunProgram();
    EXPECT_NEAR(static_cast<double>(plotRun.stepsTaken), 40.0, 3.0) << "one run, halted";
    EXPECT_NEAR(Value(kSlotX), 40.0f, 3.0f);
    EXPECT_TRUE(EditorOpen());
    // The curve drawn up to the halt is still there: the screen was not cleaned.
    EXPECT_EQ(ReadPixel(100 + 35 * 7 / 2, 225 - 2 * 35), 15);
  }
}

// A tone lasts longer than a step, so with a tone at every step the tones set the
// pace: each starts when the one before has ended, without a gap.
TEST_F(PlotRunTest, TonesAtEveryStepFollowEachOtherWithoutGaps) {
  OpenEditorWith(host, "Y=X : sound=440");
  host.Key("\t").Wait(5);
  RunProgram();
  const std::vector<HeadlessHost::Tone>& tones = host.Tones();
  // SOUND is sounded at the next operator, so the last step's tone waits for the
  // next run: the first pass and the steps X = 1 .. 100 play theirs.
  ASSERT_EQ(tones.size(), 101u);
  for (std::size_t i = 1; i < tones.size(); ++i) {
    SCOPED_TRACE(::testing::Message() << "tone " << i);
    const double previousEnd = tones[i - 1].startSeconds + tones[i - 1].durationSeconds;
    EXPECT_GE(tones[i].startSeconds, previousEnd);
    EXPECT_LT(tones[i].startSeconds - previousEnd, 0.0015);  // one poll of the virtual clock
  }
}

// PlotLineEnd on its own: the point mapping, and lines and graphs without memory.
class PlotLineEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramState();
    GraphEntry& g = desktop.graphs[2];
    g.originX = 300;
    g.originY = 200;
    g.xScale = 2;
    g.yScale = -1;
    g.zScale = 1;
  }
};

struct PointCase {
  const char* name;
  float zPosEnd;
  float expectedX, expectedY;
};

TEST_F(PlotLineEndTest, MapsTheGraphVariablesToAScreenPoint) {
  const PointCase cases[] = {
      {"2-D graph ignores Z", 0, 320, 170},
      {"3-D graph moves Z down and left", 100, 320 - 7.071068f, 170 + 7.071068f},
      {"a graph switched back to 2-D still applies Z", -1, 320 - 7.071068f, 170 + 7.071068f},
  };
  for (const PointCase& c : cases) {
    SCOPED_TRACE(c.name);
    desktop.graphs[2].zPosEnd = c.zPosEnd;
    language.variableValues[kSlotX + 2] = 10;
    language.variableValues[kSlotY + 2] = 30;
    language.variableValues[kSlotZ + 2] = 10;
    PlotLineEnd(3, 2);
    EXPECT_FLOAT_EQ(plotRun.previousX[3], c.expectedX);
    EXPECT_FLOAT_EQ(plotRun.previousY[3], c.expectedY);
  }
}

// A segment joins two points only when both lie strictly inside 8 < x < 631,
// 8 < y < 342.
TEST_F(PlotLineEndTest, SegmentsNeedBothPointsStrictlyInsideTheVisibleArea) {
  struct Case {
    float fromX, fromY, toX, toY;
    bool drawn;
  };
  const Case cases[] = {
      {100, 100, 9, 100, true},    {100, 100, 8, 100, false},          {100, 100, 630, 100, true},
      {100, 100, 631, 100, false}, {100, 100, 100, 9, true},           {100, 100, 100, 8, false},
      {100, 100, 100, 341, true},  {100, 100, 100, 342, false},        {8, 100, 100, 100, false},
      {100, 342, 100, 100, false}, {8.5f, 341.5f, 630.5f, 8.5f, true},
  };
  GraphEntry& g = desktop.graphs[4];  // screen coordinates as graph values
  g.originX = 0;
  g.originY = 0;
  g.xScale = 1;
  g.yScale = 1;
  plotRun.animating = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.fromX << "," << c.fromY << " to " << c.toX << "," << c.toY);
    screen.pixels.fill(0);
    plotRun.previousX[1] = c.fromX;
    plotRun.previousY[1] = c.fromY;
    language.variableValues[kSlotX + 4] = c.toX;
    language.variableValues[kSlotY + 4] = c.toY;
    PlotLineEnd(1, 4);
    EXPECT_EQ(test_support::CountPixels(0, 0, kScreenWidth - 1, kScreenHeight - 1, 15) > 0, c.drawn);
    EXPECT_EQ(plotRun.previousX[1], c.toX);
    EXPECT_EQ(plotRun.previousY[1], c.toY);
  }
}

// A point past single precision is an overflow; the line keeps its previous point.
TEST_F(PlotLineEndTest, APointPastSinglePrecisionIsAnOverflow) {
  struct Case {
    const char* name;
    float x, y, z;
  };
  const Case cases[] = {
      {"x", 3e38f, 0, 0},
      {"y, pushed down by Z", 0, -3e38f, 3e38f},
      {"both", 3e38f, -3e38f, 3e38f},
  };
  desktop.graphs[2].zPosEnd = 100;
  plotRun.animating = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearLastErrorRaised();
    plotRun.previousX[3] = 100;
    plotRun.previousY[3] = 100;
    language.variableValues[kSlotX + 2] = c.x;
    language.variableValues[kSlotY + 2] = c.y;
    language.variableValues[kSlotZ + 2] = c.z;
    language.variableValues[kSlotDraw] = -1;
    PlotLineEnd(3, 2);
    EXPECT_EQ(LastErrorRaised(), kOverflow);
    EXPECT_EQ(plotRun.previousX[3], 100.0f);
    EXPECT_EQ(plotRun.previousY[3], 100.0f);
    EXPECT_EQ(language.variableValues[kSlotDraw], 0.0f);
    EXPECT_EQ(test_support::CountPixels(0, 0, kScreenWidth - 1, kScreenHeight - 1, 0), kScreenWidth * kScreenHeight);
  }
}

TEST_F(PlotLineEndTest, LinesAndGraphsWithoutMemoryDrawAndStoreNothing) {
  const std::pair<std::int16_t, std::int16_t> calls[] = {{51, 0}, {0, 0}, {-1, 0}, {32767, 0}, {1, 10}, {1, -1}};
  plotRun.animating = 1;
  for (const auto& [line, graph] : calls) {
    SCOPED_TRACE(::testing::Message() << "line " << line << ", graph " << graph);
    language.variableValues[kSlotDraw] = -1;
    const PlotRunState before = plotRun;
    PlotLineEnd(line, graph);
    EXPECT_EQ(language.variableValues[kSlotDraw], 0.0f);
    EXPECT_TRUE(plotRun.previousX == before.previousX && plotRun.previousY == before.previousY &&
                plotRun.ballImage == before.ballImage);
    EXPECT_EQ(test_support::CountPixels(0, 0, kScreenWidth - 1, kScreenHeight - 1, 0), kScreenWidth * kScreenHeight);
  }
}

}  // namespace
}  // namespace quorvantix
