// Text item editing with the mouse: moving by the upper-left corner with its
// exclusive-or image, deletion by dropping off the screen, resizing with a minimum.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "desktop/model.h"
#include "equations/language.h"
#include "platform/errors.h"
#include "platform/font.h"
#include "platform/screen.h"
#include "support/desktop_script.h"
#include "support/scenario.h"

namespace quorvantix {
namespace {

using testing::ChooseMenuItem;
using testing::ProgramTest;

class TextItemEditingTest : public ProgramTest {
 protected:
  // Types a new item; it appears at (8, 325).
  void Insert(const std::string& text) {
    ChooseMenuItem(host, kEditMenu, kInsertTextItem);
    host.Type(text + "\r");
  }
  void Restart() {
    host = HeadlessHost{};
    SetUp();
  }
};

// Whether the glyph of a character has ink at (column, row) of its cell.
bool Ink(char c, int column, int row) {
  return (kFontGlyphs[static_cast<unsigned char>(c)][static_cast<std::size_t>(row)] >> (7 - column)) & 1;
}

TEST_F(TextItemEditingTest, MoveCarriesTheItemWithoutARepaint) {
  host.Key("a");
  Insert("abc");
  host.Drag(8, 325, 200, 100);
  RunProgram();
  const TextItem& item = desktop.textItems[1];
  EXPECT_EQ(item.left, 200);
  EXPECT_EQ(item.top, 100);
  EXPECT_EQ(item.right, 223);
  EXPECT_EQ(item.bottom, 107);
  EXPECT_EQ(testing::TextAt(200, 100, 3), "abc");
  EXPECT_EQ(testing::CountPixels(8, 325, 31, 332, 15), 0);
  EXPECT_TRUE(host.PointerVisible());
  EXPECT_EQ(LastErrorRaised(), 0);
}

// While the button is held where a drop would delete the item (on the menu bar,
// past the screen's edge), the item is shown removed; back on the desktop it is
// shown at the pointer again.
TEST_F(TextItemEditingTest, AnItemHeldWhereADropDeletesItIsShownRemoved) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> path;  // after (200, 150), where it is shown
    bool shownAt300x200;
  };
  const Case cases[] = {
      {"on the menu bar", {{200, 3}}, false},
      {"past the right edge", {{630, 150}}, false},
      {"past the bottom edge", {{200, 345}}, false},
      {"over the menu bar and back on the desktop", {{200, 3}, {300, 200}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    host.SetSettlePolls(20);
    host.Key("a");
    Insert("HI");
    host.MoveMouse(8, 325).PressLeft().MoveMouse(200, 150);
    for (const auto& [x, y] : c.path) host.MoveMouse(x, y);
    // The script ends with the button still down.
    RunProgram();
    EXPECT_EQ(testing::CountPixels(8, 325, 23, 332, 15), 0) << "at the typing line";
    EXPECT_EQ(testing::CountPixels(200, 150, 215, 157, 15), 0) << "where it was last allowed";
    EXPECT_EQ(testing::TextAt(300, 200, 2) == "HI", c.shownAt300x200);
    EXPECT_EQ(testing::CountPixels(0, 0, 639, 7, 15), 0) << "on the menu bar";
  }
}

TEST_F(TextItemEditingTest, AMovedItemCombinesWithTheAxisByExclusiveOr) {
  // Dropped over graph O's Y axis (x 100), the item's pixels flip the axis pixels.
  // A one-character item also lies under its own lower-right handle, which repaints
  // the desktop at the end of the same scan and draws the item plainly over the axis.
  struct Case {
    std::string text;
    bool repainted;
  };
  for (const Case& c : {Case{"abc", false}, Case{"w", true}}) {
    SCOPED_TRACE(c.text);
    Restart();
    host.Key("a");
    Insert(c.text);
    host.Drag(8, 325, 96, 150);
    RunProgram();
    for (int row = 0; row < 8; ++row) {
      for (int column = 0; column < 8 * static_cast<int>(c.text.size()); ++column) {
        const bool ink = Ink(c.text[static_cast<std::size_t>(column / 8)], column % 8, row);
        const bool axis = column == 4;
        const bool lit = c.repainted ? ink || axis : ink != axis;
        EXPECT_EQ(ReadPixel(96 + column, 150 + row), lit ? 15 : 0) << column << "," << row;
      }
    }
  }
}

TEST_F(TextItemEditingTest, DropPointsDecideBetweenMoveAndDeletion) {
  // "abc" is 23 pixels wide and 7 high from its upper-left corner. It is kept only
  // where it is drawn again: below the menu bar (y > 8), clear of the left edge and
  // with its cells ending before the last column and above y 340; a drop where it
  // could be neither seen nor grabbed, as on the menu row, deletes it.
  struct Case {
    int x, y;
    bool kept;
  };
  const Case cases[] = {
      {615, 200, true}, {616, 200, false}, {617, 200, false}, {200, 331, true}, {200, 332, false}, {200, 343, false},
      {200, 9, true},   {200, 8, false},   {300, 0, false},   {200, 2, false},  {1, 200, true},    {0, 200, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    Restart();
    host.Key("a");
    Insert("abc");
    host.Drag(8, 325, c.x, c.y);
    RunProgram();
    const TextItem& item = desktop.textItems[1];
    if (c.kept) {
      EXPECT_EQ(item.text, "abc");
      EXPECT_EQ(item.left, c.x);
      EXPECT_EQ(item.top, c.y);
      EXPECT_EQ(item.right, c.x + 23);
      EXPECT_EQ(item.bottom, c.y + 7);
    } else {
      EXPECT_EQ(item.text, "");
      EXPECT_EQ(item.left + item.top + item.right + item.bottom, 0);
      // Repainted without it: nothing but graph O is left on the desktop.
      EXPECT_EQ(testing::CountPixels(0, 240, 639, 349, 15), 0);
      EXPECT_EQ(testing::CountPixels(452, 9, 639, 349, 15), 0);
    }
  }
}

TEST_F(TextItemEditingTest, ResizeKeepsTheMinimumBox) {
  // "abc" at (100, 200)-(123, 207): at least 24 wide and 8 high, or back to its corner.
  struct Case {
    int x, y;
    int right, bottom;
  };
  const Case cases[] = {
      {200, 250, 200, 250},
      {124, 208, 124, 208},
      {123, 250, 123, 207},
      {200, 207, 123, 207},
      // The box is filled only up to x 638 and y 348.
      {638, 348, 638, 348},
      {639, 250, 123, 207},
      {200, 349, 123, 207},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    Restart();
    host.Key("a");
    Insert("abc");
    host.Drag(8, 325, 100, 200);
    host.Drag(123, 207, c.x, c.y);
    RunProgram();
    const TextItem& item = desktop.textItems[1];
    EXPECT_EQ(item.left, 100);
    EXPECT_EQ(item.top, 200);
    EXPECT_EQ(item.right, c.right);
    EXPECT_EQ(item.bottom, c.bottom);
  }
}

TEST_F(TextItemEditingTest, AResizedItemIsDrawnScaledIntoItsBox) {
  host.Key("a");
  Insert("abc");
  host.Drag(8, 325, 300, 60);
  host.Drag(323, 67, 395, 123);
  RunProgram();
  // Three times wider and eight times higher: the plain text is gone.
  EXPECT_NE(testing::TextAt(300, 60, 3), "abc");
  EXPECT_GT(testing::CountPixels(300, 60, 395, 123, 15), 8 * 3 * 20);
  EXPECT_EQ(testing::CountPixels(396, 60, 460, 130, 15), 0);
  EXPECT_EQ(testing::CountPixels(300, 124, 395, 130, 15), 0);
}

// Code 164 is typed as a character but its image is a 16-pixel ball face: near the
// right edge the face no longer fits, and the repaint leaves it out: it raises no
// "Illegal function call", which would end every plot run.
TEST_F(TextItemEditingTest, AWidePictureAtTheRightEdgeIsLeftOut) {
  host.Key("a");
  Insert("a\xA4");
  host.Drag(8, 325, 620, 100);
  ChooseMenuItem(host, kEditMenu, kCleanScreenItem);
  RunProgram();
  EXPECT_EQ(LastErrorRaised(), 0);
  EXPECT_EQ(desktop.textItems[1].left, 620);
  EXPECT_EQ(testing::TextAt(620, 100, 1), "a");
  EXPECT_EQ(testing::CountPixels(628, 100, 639, 112, 15), 0);
  EXPECT_EQ(language.variableValues[kSlotX], 0.0f);  // the trap would have set it past 100
}

TEST_F(TextItemEditingTest, ItemsTooLargeToCarryStillMove) {
  // A box of 623 x 321 pixels needs more words than the save buffer holds.
  host.Key("a");
  Insert("abc");
  host.Drag(8, 325, 8, 20);
  host.Drag(31, 27, 630, 340);
  host.Drag(8, 20, 12, 22);
  RunProgram();
  const TextItem& item = desktop.textItems[1];
  EXPECT_EQ(item.left, 12);
  EXPECT_EQ(item.top, 22);
  EXPECT_EQ(item.right, 634);
  EXPECT_EQ(item.bottom, 342);
  EXPECT_EQ(LastErrorRaised(), 0);
  EXPECT_TRUE(host.PointerVisible());
}

}  // namespace
}  // namespace quorvantix
