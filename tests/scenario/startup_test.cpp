// Start-up through the headless host: the prepared images and the initial model.
#include "core/startup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <span>
#include <vector>

#include "core/main_loop.h"
#include "core/program_state.h"
#include "desktop/model.h"
#include "equations/editor_window.h"
#include "equations/language.h"
#include "headless/program_run.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "support/scenario.h"
#include "ui/menu_bar.h"

namespace quorvantix {
namespace {

using test_support::ProgramTest;

std::span<const std::uint16_t> Slot(int slot, int words = kSpriteSlotWords) {
  return std::span<const std::uint16_t>(images.spriteStore)
      .subspan(static_cast<std::size_t>(SpriteIndex(slot)), static_cast<std::size_t>(words));
}

// The image of a sprite slot as pixel art, put on a cleared screen corner.
std::vector<std::string> SlotArt(int slot) {
  FillBox(200, 200, 231, 231, 0);
  PutImage(200, 200, images.spriteStore, SpriteIndex(slot), PutMode::PutCopy);
  return test_support::PixelArt(200, 200, images.spriteStore[static_cast<std::size_t>(SpriteIndex(slot))],
                                images.spriteStore[static_cast<std::size_t>(SpriteIndex(slot)) + 1]);
}

class StartUpTest : public ProgramTest {
 protected:
  void StartToDesktop() {
    host.Key("a");
    RunProgram();
  }
};

TEST_F(StartUpTest, DigitSlotsEqualTheDigitGlyphs) {
  StartToDesktop();
  for (int n = 0; n <= 9; ++n) {
    SCOPED_TRACE(n);
    const auto digit = Slot(n, 18);
    const auto glyph = Slot(48 + n, 18);
    EXPECT_TRUE(std::equal(digit.begin(), digit.end(), glyph.begin()));
    EXPECT_EQ(digit[0], 8);
    EXPECT_EQ(digit[1], 8);
  }
  EXPECT_NE(SlotArt(1), SlotArt(2));
}

TEST_F(StartUpTest, CursorCodesCaptureWhatTheCellShowed) {
  StartToDesktop();
  const std::vector<std::string> blank(8, "00000000");
  for (int code : {10, 11, 12, 13, 255}) {
    SCOPED_TRACE(code);
    EXPECT_EQ(SlotArt(code), blank);
  }
  for (int code = 28; code <= 31; ++code) {
    SCOPED_TRACE(code);
    EXPECT_EQ(SlotArt(code), SlotArt(27));
  }
  EXPECT_NE(SlotArt(27), blank);
  const std::vector<std::string> fullBlock(8, "FFFFFFFF");
  EXPECT_EQ(SlotArt(219), fullBlock);
}

TEST_F(StartUpTest, BallFacesTurnStepByStep) {
  StartToDesktop();
  const std::vector<std::string> face0 = SlotArt(kFirstBallFace);
  ASSERT_EQ(face0.size(), 13u);
  ASSERT_EQ(face0[0].size(), 16u);
  // The long hand points straight down from the centre to (7, 12).
  for (int y = 7; y <= 12; ++y) EXPECT_EQ(face0[static_cast<std::size_t>(y)][7], 'F') << y;
  // The short hand points up and to the right.
  EXPECT_EQ(face0[6][8], 'F');
  // The rim: radius 7 across, 5 up and down.
  EXPECT_EQ(face0[7][0], 'F');
  EXPECT_EQ(face0[7][14], 'F');
  EXPECT_EQ(face0[2][7], 'F');
  // Face 19 has turned by 19/6 radians: its long hand points straight up to (7, 2).
  const std::vector<std::string> face19 = SlotArt(kFirstBallFace + 19);
  for (int y = 3; y <= 7; ++y) EXPECT_EQ(face19[static_cast<std::size_t>(y)][7], 'F') << y;
  EXPECT_EQ(face19[9][7], '0');
  EXPECT_NE(face19, face0);
}

TEST_F(StartUpTest, HighlightBarIsASolidBar) {
  StartToDesktop();
  EXPECT_EQ(images.highlightBar[0], 96);
  EXPECT_EQ(images.highlightBar[1], 8);
  FillBox(0, 100, 639, 120, 0);
  PutImage(10, 100, images.highlightBar, 0, PutMode::PutCopy);
  EXPECT_EQ(test_support::CountPixels(10, 100, 105, 107, 15), 96 * 8);
}

TEST_F(StartUpTest, ModelStartsWithGraphOAndTheDefaultEquation) {
  StartToDesktop();
  const GraphEntry& o = desktop.graphs[0];
  EXPECT_EQ(o.originX, 100);
  EXPECT_EQ(o.originY, 225);
  EXPECT_EQ(o.xPosEnd, 350);
  EXPECT_EQ(o.yPosEnd, 200);
  EXPECT_EQ(o.zPosEnd, 0);
  EXPECT_EQ(o.xNegEnd + o.yNegEnd + o.zNegEnd, 0);
  EXPECT_EQ(o.xMaxValue, 100);
  EXPECT_EQ(o.yMaxValue, 100);
  EXPECT_EQ(o.zMaxValue, 0);
  EXPECT_EQ(o.xScale, 3.5f);
  EXPECT_EQ(o.yScale, -2.0f);
  EXPECT_EQ(o.zScale, 0);
  for (int g = 1; g < kGraphCount; ++g) EXPECT_EQ(desktop.graphs[static_cast<std::size_t>(g)].originX, -1.0f) << g;
  EXPECT_EQ(desktop.currentGraph, 0);
  EXPECT_EQ(desktop.textItemCount, 1);
  EXPECT_EQ(desktop.screenMaxX, 639);
  EXPECT_EQ(desktop.screenMaxY, 349);
  EXPECT_EQ(equationWindow.windowLeft, 0);
  EXPECT_EQ(equationWindow.windowTop, 301);
  EXPECT_EQ(equationWindow.windowRight, 639);
  EXPECT_EQ(equationWindow.windowBottom, 349);
  EXPECT_EQ(language.equationLines, "Y=X");
  struct Name {
    int slot;
    const char* name;
  };
  for (const Name& n : {Name{0, "X"}, Name{10, "Y"}, Name{20, "Z"}, Name{3, "X3"}, Name{19, "Y9"}, Name{21, "Z1"},
                        Name{30, "T"}, Name{33, "DRAW"}, Name{44, "SOUND"}, Name{31, ""}, Name{32, ""}, Name{46, ""}}) {
    SCOPED_TRACE(n.slot);
    EXPECT_EQ(language.variableNames[static_cast<std::size_t>(n.slot)], n.name);
    EXPECT_EQ(language.variableValues[static_cast<std::size_t>(n.slot)], 0.0f);
  }
}

TEST_F(StartUpTest, SetUpScreenWaitsForAKey) {
  RunProgram();  // no key: the script ends at the completion prompt
  EXPECT_TRUE(keyboard.pendingKey.empty());
  // The four cyan lines on rows 16 to 22; the progress line on row 3 is blanked and
  // the prompt stands on row 25.
  for (int row : {16, 18, 20, 22}) EXPECT_GT(test_support::CountPixels(0, row * 8 - 8, 639, row * 8 - 1, 11), 0) << row;
  EXPECT_EQ(test_support::CountPixels(0, 16, 639, 23, 0), 640 * 8);
  EXPECT_GT(test_support::CountPixels(0, 192, 639, 199, 15), 0);
  // The product name enlarged in its box.
  EXPECT_GT(test_support::CountPixels(40, 40, 550, 100, 15), 1000);
  SaveScreen("-setup");
}

TEST_F(StartUpTest, SetUpScreenAndDesktopShowTheirLinesOnTheirRows) {
  struct Line {
    int row;
    const char* text;
  };
  struct Case {
    const char* name;
    bool key;  // a key at the prompt goes on to the desktop
    std::vector<Line> lines;
  };
  const Case cases[] = {
      {"set-up screen",
       false,
       {{1, ""},
        {2, ""},
        {3, ""},
        {16, "    The Ultimate Math and Science Tool from Veltrane Labs!"},
        {17, ""},
        {18, "    For Teachers, Students, Researchers and Hobbyists."},
        {20, "    3D Analysis, Simulations, Multiple Graphs, Real Data Measurement..."},
        {22, "    See On-Line Manuals for more Information."},
        {23, ""},
        {25, "    Press any key to begin."},
        {26, ""}}},
      {"desktop",
       true,
       {{40, "          Press Esc key to enter and plot equations."},
        {41, "          Press the Esc key again to get back to this window."},
        {42, ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host = HeadlessHost{};
    SetUp();
    if (c.key) host.Key("a");
    RunProgram();
    for (const Line& line : c.lines) EXPECT_EQ(test_support::TextRow(line.row), line.text) << "row " << line.row;
  }
}

TEST_F(StartUpTest, EscAtThePromptOnlyContinues) {
  host.Key("\x1b");
  RunProgram();
  EXPECT_TRUE(keyboard.pendingKey.empty());
  EXPECT_EQ(menus.menuTable[1][0], " File       ");
  // The hint lines on rows 40 and 41.
  EXPECT_GT(test_support::CountPixels(0, 312, 639, 319, 15), 0);
  EXPECT_GT(test_support::CountPixels(0, 320, 639, 327, 15), 0);
}

// A click of either button continues as a key does. The click is over before the
// desktop reads the mouse: pressed on graph O's origin and released elsewhere, it
// does not move the graph.
TEST_F(StartUpTest, AClickAtThePromptContinuesAndActsOnNothing) {
  struct Case {
    const char* name;
    bool right;
  };
  for (const Case& c : {Case{"left button", false}, Case{"right button", true}}) {
    SCOPED_TRACE(c.name);
    host = HeadlessHost{};
    SetUp();
    host.MoveMouse(100, 225);
    if (c.right) {
      host.PressRight().MoveMouse(200, 150).ReleaseRight();
    } else {
      host.PressLeft().MoveMouse(200, 150).ReleaseLeft();
    }
    RunProgram();
    EXPECT_EQ(menus.menuTable[1][0], " File       ");
    EXPECT_EQ(test_support::TextRow(40), "          Press Esc key to enter and plot equations.");
    EXPECT_EQ(desktop.graphs[0].originX, 100);
    EXPECT_EQ(desktop.graphs[0].originY, 225);
    EXPECT_TRUE(keyboard.pendingKey.empty());
  }
}

TEST_F(StartUpTest, WithoutAMouseYesEndsAndNoGoesOn) {
  host.SetHasMouse(false);
  host.SetMessageBoxAnswer(6);
  EXPECT_TRUE(RunProgram());
  EXPECT_EQ(host.MessageBoxes(), 1);

  HeadlessHost second;
  test_support::FreshProgram(second);
  second.SetHasMouse(false);
  second.SetMessageBoxAnswer(7);
  second.Key("a");
  const bool ended = test_support::RunProgramScript();
  InstallHost(&host);
  EXPECT_FALSE(ended);
  EXPECT_EQ(second.MessageBoxes(), 1);
  EXPECT_EQ(desktop.graphs[0].originX, 100);
}

}  // namespace
}  // namespace quorvantix
