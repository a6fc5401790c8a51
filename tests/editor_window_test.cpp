// The equation editor through the whole program: keys, menus, layout, and moving
// and resizing the window with the mouse.
#include "equations/editor_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/model.h"
#include "equations/language.h"
#include "platform/errors.h"
#include "platform/font.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "support/scenario.h"

namespace quorvantix {
namespace {

using testing::TextAt;

// The start-up window (0, 301)–(639, 349): text starts at (2, 303), 5 rows of 79 cells.
constexpr int kTextLeft = 2;
constexpr int kTextTop = 303;

class EditorTest : public testing::ProgramTest {
 protected:
  // Past the start-up prompt, a key on the desktop opens the editor; the start-up
  // text "Y=X" is deleted and the given text typed in its place.
  void OpenEditorWith(const std::string& text) {
    host.Key("a").Key("a");
    for (int i = 0; i < 3; ++i) host.ExtendedKey(kScanDelete);
    host.Type(text);
  }

  void ChooseEditorMenu(int menu, int item) {
    const int x = 96 * (menu - 1) + 40;
    host.MoveMouse(x, 3).PressLeft().MoveMouse(x, 4).MoveMouse(x, 8 * item + 3).ReleaseLeft();
  }

  // Whether a cell shows the glyph of code inverted, as under the cursor block.
  static bool ShowsInverted(int x, int y, unsigned char code) {
    for (int row = 0; row < 8; ++row) {
      for (int column = 0; column < 8; ++column) {
        const bool ink = (kFontGlyphs[code][static_cast<std::size_t>(row)] >> (7 - column)) & 1;
        if (ReadPixel(x + column, y + row) != (ink ? 0 : 15)) return false;
      }
    }
    return true;
  }

  // Whether the cursor block stands narrowed into the four pixels between the last
  // cell (x 626..633) and the frame's margin, on the text row starting at y.
  static bool ShowsNarrowCursor(int y) {
    return testing::CountPixels(634, y, 637, y + 7, 15) == 32 && testing::CountPixels(638, 302, 638, 348, 15) == 0;
  }

  static bool EditorOpen() { return TextAt(0, 0, 12) == " Equations" && ReadPixel(0, 301) == 11; }
};

struct KeyCase {
  const char* name;
  std::string text;               // typed into the emptied editor
  std::vector<std::string> keys;  // then these keys, then "#" marks the cursor
  std::string expected;
};

std::string Ext(char scanCode) { return std::string{'\0', scanCode}; }

TEST_F(EditorTest, KeysMoveTheCursorAndEditTheText) {
  const KeyCase cases[] = {
      {"left", "abc", {Ext(kScanLeft), Ext(kScanLeft)}, "a#bc"},
      {"left stops at the start", "abc", {Ext(kScanHome), Ext(kScanLeft)}, "#abc"},
      {"right stops past the end", "abc", {Ext(kScanRight), Ext(kScanRight)}, "abc#"},
      {"home goes to the start of the text", "ab\rcd", {Ext(kScanHome)}, "#ab\rcd"},
      {"end stops on the line's carriage return", "ab\rcd", {Ext(kScanHome), Ext(kScanEnd)}, "ab#\rcd"},
      {"end of the last line", "ab\rcd", {Ext(kScanLeft), Ext(kScanLeft), Ext(kScanEnd)}, "ab\rcd#"},
      {"up keeps the column", "abc\rde", {Ext(kScanUp)}, "ab#c\rde"},
      {"up on the first row stays", "abc", {Ext(kScanLeft), Ext(kScanUp)}, "ab#c"},
      {"down keeps the column", "abcd\rabcd", {Ext(kScanHome), Ext(kScanRight), Ext(kScanDown)}, "abcd\ra#bcd"},
      {"down to a shorter row stays",
       "abcd\rab",
       {Ext(kScanHome), Ext(kScanRight), Ext(kScanRight), Ext(kScanRight), Ext(kScanDown)},
       "abc#d\rab"},
      {"down past the last row stays", "ab", {Ext(kScanLeft), Ext(kScanDown)}, "a#b"},
      {"delete removes the character at the cursor", "abc", {Ext(kScanHome), Ext(kScanDelete)}, "#bc"},
      {"delete at the end does nothing", "abc", {Ext(kScanDelete)}, "abc#"},
      {"backspace joins a line to the one above", "ab\rcd", {Ext(kScanLeft), Ext(kScanLeft), "\b"}, "ab#cd"},
      {"backspace at the start does nothing", "ab", {Ext(kScanHome), "\b"}, "#ab"},
      {"enter starts a new line", "ab", {Ext(kScanLeft), "\r"}, "a\r#b"},
      {"control codes are ignored", "ab", {"\x01", "\x0c", std::string(1, '\0')}, "ab#"},
      {"other extended keys are ignored", "ab", {Ext(59), Ext(73)}, "ab#"},
      {"characters above 127 are inserted", "a", {"\xe9"}, "a\xe9#"},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    OpenEditorWith(c.text);
    for (const std::string& key : c.keys) host.Key(key);
    host.Key("#");
    RunProgram();
    EXPECT_EQ(language.equationLines, c.expected);
    EXPECT_TRUE(EditorOpen());
  }
}

TEST_F(EditorTest, OpensWithTheCursorOnTheFirstCharacter) {
  host.Key("a").Key("a");
  RunProgram();
  EXPECT_TRUE(EditorOpen());
  EXPECT_EQ(TextAt(0, 0, 71), " Equations   CleanScreen Window     -Calculus   Click on Graphs to Plot");
  EXPECT_TRUE(ShowsInverted(kTextLeft, kTextTop, 'Y'));
  EXPECT_EQ(TextAt(kTextLeft + 8, kTextTop, 2), "=X");
  EXPECT_EQ(ReadPixel(0, 349), 11);
  EXPECT_EQ(ReadPixel(639, 301), 11);
}

TEST_F(EditorTest, EscLeavesToTheDesktopAndTheTextIsKept) {
  host.Key("a").Key("a").Key("Z").Key("\x1b");
  RunProgram();
  EXPECT_EQ(language.equationLines, "ZY=X");
  EXPECT_FALSE(EditorOpen());
  EXPECT_EQ(ReadPixel(0, 301), 0);
}

TEST_F(EditorTest, RowsBelowTheWindowScrollIntoViewWithTheCursor) {
  OpenEditorWith("1\r2\r3\r4\r5\r6\r7");
  RunProgram();
  // Five rows fit: the cursor after "7" on the seventh row scrolls rows 3 to 7 in.
  EXPECT_EQ(TextAt(kTextLeft, kTextTop, 1), "3");
  EXPECT_EQ(TextAt(kTextLeft, kTextTop + 32, 1), "7");
  EXPECT_TRUE(ShowsInverted(kTextLeft + 8, kTextTop + 32, ' '));
  EXPECT_EQ(testing::CountPixels(1, 343, 638, 348, 15), 0);
  EXPECT_EQ(LastErrorRaised(), 0);
}

TEST_F(EditorTest, HomeScrollsBackToTheFirstRow) {
  OpenEditorWith("1\r2\r3\r4\r5\r6\r7");
  host.ExtendedKey(kScanHome).ExtendedKey(kScanRight);
  RunProgram();
  EXPECT_EQ(TextAt(kTextLeft, kTextTop, 1), "1");
  EXPECT_EQ(TextAt(kTextLeft, kTextTop + 32, 1), "5");
  EXPECT_EQ(testing::CountPixels(1, 343, 638, 348, 15), 0);
}

TEST_F(EditorTest, LongRowsShow79CellsAndScrollSidewaysWithTheCursor) {
  std::string row;
  for (int i = 0; i < 90; ++i) row += static_cast<char>('0' + i % 10);
  {
    SCOPED_TRACE("cursor at the end of the row");
    OpenEditorWith(row);
    RunProgram();
    // Columns 12 to 90 are shown, the cursor narrowed into the room after them.
    EXPECT_EQ(TextAt(kTextLeft, kTextTop, 79), row.substr(11));
    EXPECT_TRUE(ShowsNarrowCursor(kTextTop));
  }
  {
    SCOPED_TRACE("cursor back at the start");
    TearDown();
    SetUp();
    OpenEditorWith(row);
    host.ExtendedKey(kScanHome);
    RunProgram();
    EXPECT_TRUE(ShowsInverted(kTextLeft, kTextTop, '0'));
    EXPECT_EQ(TextAt(kTextLeft + 8, kTextTop, 78), row.substr(1, 78));
    // Nothing is drawn between the last cell (x 626..633) and the frame.
    EXPECT_EQ(testing::CountPixels(634, 302, 638, 348, 15), 0);
  }
}

// A row of 79 characters fills the window; with the cursor at its end (on its
// carriage return or past the last character) the view stays where it is.
TEST_F(EditorTest, ARowThatFillsTheWindowKeepsTheViewWithTheCursorAtItsEnd) {
  std::string digits;
  for (int i = 0; i < 79; ++i) digits += static_cast<char>('0' + i % 10);
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> keys;
    int cursorRow;  // 0 or 1
  };
  const Case cases[] = {
      {"end of the text", digits, {}, 0},
      {"up and end onto the carriage return", digits + "\rAB", {Ext(kScanUp), Ext(kScanEnd)}, 0},
      {"home and end onto the carriage return", digits + "\rAB", {Ext(kScanHome), Ext(kScanEnd)}, 0},
      {"the second row's end", "AB\r" + digits, {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    OpenEditorWith(c.text);
    for (const std::string& key : c.keys) host.Key(key);
    RunProgram();
    EXPECT_EQ(TextAt(kTextLeft, kTextTop + 8 * c.cursorRow, 79), digits);
    if (c.text != digits) {
      EXPECT_EQ(TextAt(kTextLeft, kTextTop + 8 * (1 - c.cursorRow), 2), "AB") << "the other row";
    }
    EXPECT_TRUE(ShowsNarrowCursor(kTextTop + 8 * c.cursorRow));
  }
  {
    SCOPED_TRACE("left from the end onto the last character");
    TearDown();
    SetUp();
    OpenEditorWith(digits);
    host.ExtendedKey(kScanLeft);
    RunProgram();
    EXPECT_TRUE(ShowsInverted(kTextLeft + 8 * 78, kTextTop, '8'));
    EXPECT_EQ(testing::CountPixels(634, 302, 638, 348, 15), 0);
  }
}

// A row exactly as wide as the window, the cursor at its end: the cursor stands in
// the spare pixels after the last cell when there are at least 4 of them, so that it
// can be found; otherwise the view scrolls one column and the cursor is a whole cell.
TEST_F(EditorTest, TheCursorAtTheEndOfAFullRowIsAlwaysSeenWholeEnoughToFind) {
  struct Case {
    int spare;
    int right;       // the window (0, 301)-(right, 349): 37 cells and `spare` pixels
    int leftColumn;  // the first column shown
    int cursorWidth;
  };
  const Case cases[] = {
      {0, 299, 1, 8},
      {1, 300, 1, 8},
      {4, 303, 0, 4},
  };
  std::string row;
  for (int i = 0; i < 37; ++i) row += static_cast<char>('a' + i % 26);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spare);
    TearDown();
    SetUp();
    OpenEditorWith(row);
    host.MoveMouse(637, 347).PressLeft().MoveMouse(400, 349).MoveMouse(c.right, 349).ReleaseLeft();
    RunProgram();
    ASSERT_EQ(equationWindow.windowRight, c.right);
    const int shown = 37 - c.leftColumn;
    EXPECT_EQ(TextAt(kTextLeft, kTextTop, shown), row.substr(static_cast<std::size_t>(c.leftColumn)));
    const int cursorX = kTextLeft + 8 * shown;
    EXPECT_EQ(testing::CountPixels(cursorX, kTextTop, cursorX + 7, kTextTop + 7, 15), 8 * c.cursorWidth);
    EXPECT_EQ(testing::CountPixels(cursorX + c.cursorWidth, kTextTop, c.right - 1, kTextTop + 7, 15), 0);
  }
}

TEST_F(EditorTest, AnyCharacterKeyLeavesTheProgramRunning) {
  // Every code that edits (Tab plots and Esc leaves), typed row after row, among
  // them the codes 128..164 whose images are the wide ball faces.
  host.Key("a").Key("a").ExtendedKey(kScanEnd);
  for (int code = 1; code < 256; ++code) {
    if (code != 9 && code != 27) host.Key(std::string(1, static_cast<char>(code)));
  }
  for (int scan = 0; scan < 256; ++scan) host.ExtendedKey(static_cast<char>(scan));
  RunProgram();
  EXPECT_EQ(LastErrorRaised(), 0);
  EXPECT_TRUE(EditorOpen());
  EXPECT_EQ(ReadPixel(0, 349), 11);
  EXPECT_EQ(ReadPixel(639, 349), 11);
  EXPECT_EQ(testing::CountPixels(0, 349, 639, 349, 11), 640);
  EXPECT_EQ(language.equationLines.substr(0, 2), "Y=");
}

// Typing stops at 32766 characters; the plot run's closing carriage return makes
// 32767, and the 16-bit cursor then stops on that last character.
TEST_F(EditorTest, TheCursorStaysInsideATextAsLongAsItCanCount) {
  host.Key("a");
  RunProgram();
  const std::string typed = std::string(32765, ' ') + "B";
  std::string text = typed + "\r";
  host.ExtendedKey(kScanEnd).ExtendedKey(kScanRight).Key("\b").Key("Q").Key("\x1b");
  std::int16_t result = -1;
  EquationWindowState& w = equationWindow;
  EditEquations(w.windowLeft, w.windowTop, w.windowRight, w.windowBottom, text, result);
  EXPECT_EQ(result, kEditorLeave);
  // "B" removed, "Q" refused.
  EXPECT_TRUE(text == typed.substr(0, 32765) + "\r")
      << text.size() << " characters ending in \"" << text.substr(text.size() - 3) << "\"";
}

TEST_F(EditorTest, EraseEmptiesTheTextAndStaysInTheEditor) {
  host.Key("a").Key("a");
  ChooseEditorMenu(1, 1);
  host.Key("Q");
  RunProgram();
  EXPECT_EQ(language.equationLines, "Q");
  EXPECT_TRUE(EditorOpen());
}

TEST_F(EditorTest, PlaceholderItemsAndTheMessageDoNothing) {
  host.Key("a").Key("a");
  ChooseEditorMenu(4, 1);
  ChooseEditorMenu(4, 2);
  host.MoveMouse(96 * 4 + 40, 3).PressLeft().MoveMouse(96 * 4 + 40, 20).ReleaseLeft();
  host.Key("#");
  RunProgram();
  EXPECT_EQ(language.equationLines, "#Y=X");
  EXPECT_TRUE(EditorOpen());
}

TEST_F(EditorTest, GraphsLeavesToTheDesktop) {
  host.Key("a").Key("a");
  ChooseEditorMenu(3, 1);
  RunProgram();
  EXPECT_FALSE(EditorOpen());
  EXPECT_EQ(TextAt(0, 0, 5), " File");
}

TEST_F(EditorTest, ConfirmWipesThePlotAndReopensTheEditor) {
  host.Key("a").Key("a").Key("\t").Wait(0.5);
  ChooseEditorMenu(2, 1);
  RunProgram();
  // The point X = 50 of "Y=X" on the start-up graph O.
  EXPECT_EQ(ReadPixel(275, 125), 0);
  EXPECT_TRUE(EditorOpen());
}

struct WindowCase {
  const char* name;
  int grabX, grabY;
  std::vector<std::pair<int, int>> moves;  // pointer positions while the button is held
  EquationWindowState expected;
};

TEST_F(EditorTest, MovingAndResizingKeepTheWindowInsideItsLimits) {
  const WindowCase cases[] = {
      {"move up", 0, 301, {{0, 100}}, {0, 100, 639, 148}},
      {"move into the menu bar stops below it", 0, 301, {{0, 100}, {0, 8}}, {0, 100, 639, 148}},
      {"move past the bottom stops", 0, 301, {{0, 200}, {0, 302}}, {0, 200, 639, 248}},
      {"a full-width window cannot move sideways", 3, 298, {{1, 200}}, {0, 301, 639, 349}},
      {"resize smaller", 639, 349, {{300, 340}}, {0, 301, 300, 340}},
      {"resize keeps more than 16 pixels to the right", 639, 349, {{300, 340}, {16, 340}}, {0, 301, 300, 340}},
      {"resize keeps more than 16 pixels below", 639, 349, {{300, 340}, {300, 317}}, {0, 301, 300, 340}},
      {"resize just past the limits", 635, 345, {{17, 318}}, {0, 301, 17, 318}},
  };
  for (const WindowCase& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    host.Key("a").Key("a");
    host.MoveMouse(c.grabX, c.grabY).PressLeft();
    for (const auto& [x, y] : c.moves) host.MoveMouse(x, y);
    host.ReleaseLeft();
    RunProgram();
    EXPECT_EQ(equationWindow.windowLeft, c.expected.windowLeft);
    EXPECT_EQ(equationWindow.windowTop, c.expected.windowTop);
    EXPECT_EQ(equationWindow.windowRight, c.expected.windowRight);
    EXPECT_EQ(equationWindow.windowBottom, c.expected.windowBottom);
    // The editor has reopened in the new place.
    EXPECT_EQ(ReadPixel(c.expected.windowLeft, c.expected.windowBottom), 11);
    EXPECT_EQ(LastErrorRaised(), 0);
  }
}

// A press within 7 pixels of the top-left or bottom-right corner grabs it; any
// other press below the menu bar plots "Y=X", inside the window too.
TEST_F(EditorTest, AClickAwayFromTheCornersPlots) {
  struct Case {
    int x, y;
    bool plots;
    EquationWindowState expected;
  };
  const Case cases[] = {
      {320, 325, true, {0, 301, 639, 349}}, {300, 100, true, {0, 301, 639, 349}}, {8, 301, true, {0, 301, 639, 349}},
      {631, 349, true, {0, 301, 639, 349}}, {7, 308, false, {0, 301, 639, 349}},  {632, 342, false, {0, 301, 632, 342}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
    TearDown();
    SetUp();
    host.Key("a").Key("a").Click(c.x, c.y).Wait(0.5);
    RunProgram();
    EXPECT_EQ(language.variableValues[kSlotX], c.plots ? 101.0f : 0.0f);
    EXPECT_EQ(equationWindow.windowLeft, c.expected.windowLeft);
    EXPECT_EQ(equationWindow.windowTop, c.expected.windowTop);
    EXPECT_EQ(equationWindow.windowRight, c.expected.windowRight);
    EXPECT_EQ(equationWindow.windowBottom, c.expected.windowBottom);
    EXPECT_TRUE(EditorOpen());
  }
}

TEST_F(EditorTest, ANarrowWindowMovesSideways) {
  host.Key("a").Key("a");
  host.Drag(639, 349, 200, 340, 1);
  host.MoveMouse(0, 301).PressLeft().MoveMouse(300, 250).MoveMouse(500, 250).ReleaseLeft();
  RunProgram();
  // The second position would push the right edge to 700: the first one stays.
  EXPECT_EQ(equationWindow.windowLeft, 300);
  EXPECT_EQ(equationWindow.windowTop, 250);
  EXPECT_EQ(equationWindow.windowRight, 500);
  EXPECT_EQ(equationWindow.windowBottom, 289);
}

}  // namespace
}  // namespace quorvantix
