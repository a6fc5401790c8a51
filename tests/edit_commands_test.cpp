// The Edit menu's commands through the menus: typing text items and pictures, the
// text slot search, adding graphs until the table is full, and the 2-D/3-D switch.
#include <gtest/gtest.h>

#include <string>

#include "core/main_loop.h"
#include "desktop/model.h"
#include "platform/errors.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "support/desktop_script.h"
#include "support/scenario.h"

namespace quorvantix {
namespace {

using testing::ChooseMenuItem;
using testing::ProgramTest;

void InsertText(HeadlessHost& host, const std::string& keys) {
  ChooseMenuItem(host, kEditMenu, kInsertTextItem);
  host.Type(keys);
}

struct TypingCase {
  const char* name;
  std::string keys;
  std::string text;
  int right, bottom;
  int bells;
};

const TypingCase kTypingCases[] = {
    {"Plain", "abc\r", "abc", 31, 332, 0},
    {"BackspaceOnEmptyDoesNothing", "\bx\r", "x", 15, 332, 0},
    {"BackspaceRemovesTheLastCharacter", "abc\b\r", "ab", 23, 332, 0},
    {"CommasAreIgnored", ",a,b,\r", "ab", 23, 332, 0},
    {"ControlCharactersAreTyped", "\x1b\t\r", "\x1b\t", 23, 332, 0},
    {"PictureEndsTheTypingAlone", "ab\x89", "\x89", 23, 337, 0},
    {"EnterAtOnceInsertsNoItem", "\r", "", 0, 0, 0},
    {"FullLineRefusesMoreWithABeep", std::string(80, 'w') + "\r", std::string(78, 'w'), 631, 332, 2},
    {"PictureIsTakenOnAFullLine", std::string(78, 'w') + "\xa3", "\xa3", 23, 337, 0},
};

void PrintTo(const TypingCase& c, std::ostream* os) { *os << c.name; }

class InsertTextTest : public ProgramTest, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(InsertTextTest, TypedKeysMakeTheItem) {
  const TypingCase& c = GetParam();
  host.Key("a");
  InsertText(host, c.keys);
  RunProgram();
  const TextItem& item = desktop.textItems[1];
  EXPECT_EQ(item.text, c.text);
  // An item is placed at the typing line; without a text there is none, and the slot
  // holds no corners to grab.
  const bool placed = !c.text.empty();
  EXPECT_EQ(item.left, placed ? 8 : 0);
  EXPECT_EQ(item.top, placed ? 325 : 0);
  EXPECT_EQ(item.right, c.right);
  EXPECT_EQ(item.bottom, c.bottom);
  EXPECT_GE(desktop.textItemCount, 1);
  EXPECT_EQ(host.Bells(), c.bells);
  EXPECT_EQ(LastErrorRaised(), 0);
  // The keys were typed into the item, so none of them starts a plot run.
  EXPECT_TRUE(keyboard.pendingKey.empty());
  EXPECT_EQ(host.PendingKeys(), 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, InsertTextTest, ::testing::ValuesIn(kTypingCases),
                         [](const ::testing::TestParamInfo<TypingCase>& row) { return std::string(row.param.name); });

class EditCommandsTest : public ProgramTest {};

TEST_F(EditCommandsTest, TypedTextIsDrawnPlainAndAPictureFillsItsBox) {
  host.Key("a");
  InsertText(host, "abc\r");
  host.Drag(8, 325, 300, 100);
  InsertText(host, "\x89");
  RunProgram();
  EXPECT_EQ(testing::TextAt(300, 100, 3), "abc");
  // The prompt and the typing line are gone with the repaint.
  EXPECT_EQ(testing::TextRow(40), "");
  EXPECT_GT(testing::CountPixels(8, 325, 23, 337, 15), 10);
  EXPECT_EQ(testing::CountPixels(24, 325, 639, 337, 15), 0);
}

TEST_F(EditCommandsTest, TheTypingLineShowsTheTextAndTheCursor) {
  host.Key("a");
  InsertText(host, "ab");  // the script ends while the command waits for a key
  RunProgram();
  EXPECT_EQ(testing::TextRow(40).substr(0, 11), "Enter Text:");
  EXPECT_EQ(testing::TextAt(8, 325, 3), "ab_");
}

TEST_F(EditCommandsTest, ANewItemTakesTheFirstFreeSlot) {
  // Items 1 to 5 are typed and moved apart, then item 4 is dropped off the screen.
  host.Key("a");
  for (int k = 1; k <= 5; ++k) {
    InsertText(host, std::string(1, static_cast<char>('0' + k)) + "\r");
    host.Drag(8, 325, 300, 40 + 30 * k);
  }
  host.Drag(300, 160, 636, 160);
  InsertText(host, "new\r");
  RunProgram();
  EXPECT_EQ(desktop.textItems[4].text, "new");
  EXPECT_EQ(desktop.textItems[5].text, "5");
  EXPECT_EQ(desktop.textItemCount, 5);
}

TEST_F(EditCommandsTest, TheLastSlotWarnsAndAFullTableCreatesNothing) {
  host.Key("a");
  for (int k = 1; k <= 49; ++k) InsertText(host, "t\r");
  ChooseMenuItem(host, kEditMenu, kInsertTextItem);
  RunProgram();
  for (int slot = 1; slot <= 49; ++slot) EXPECT_EQ(desktop.textItems[static_cast<std::size_t>(slot)].text, "t") << slot;
  EXPECT_EQ(desktop.textItems[50].text, "");
  EXPECT_EQ(desktop.textItemCount, 49);
  // One bell for slot 49, one for the refusal; the refusal stays on the screen.
  EXPECT_EQ(host.Bells(), 2);
  EXPECT_EQ(testing::TextRow(41), "Out of string memory");
  EXPECT_EQ(LastErrorRaised(), 0);
}

TEST_F(EditCommandsTest, AddGraphPutsASmallGraphInTheCorner) {
  host.Key("a");
  ChooseMenuItem(host, kEditMenu, kAddGraphItem);
  RunProgram();
  const GraphEntry& g = desktop.graphs[1];
  EXPECT_EQ(g.originX, 20);
  EXPECT_EQ(g.originY, 30);
  EXPECT_EQ(g.xPosEnd, 20);
  EXPECT_EQ(g.yPosEnd, 20);
  EXPECT_EQ(g.zPosEnd, -1);
  EXPECT_EQ(g.xMaxValue, 1);
  EXPECT_EQ(g.yMaxValue, 1);
  EXPECT_EQ(g.zMaxValue, 0);
  EXPECT_EQ(g.xScale, 20);
  EXPECT_EQ(g.yScale, -20);
  EXPECT_EQ(desktop.currentGraph, 1);
  EXPECT_EQ(ReadPixel(30, 30), 15);
  EXPECT_EQ(ReadPixel(20, 15), 15);
  // " 1" ends under the X end at x 39; the Y end label would start at x 0 and is left out.
  EXPECT_EQ(testing::TextAt(24, 34, 2), " 1");
  EXPECT_EQ(testing::CountPixels(0, 9, 15, 20, 15), 0);
  EXPECT_EQ(testing::TextRow(1).substr(60), "VeltraneLabs Graph 1");
}

TEST_F(EditCommandsTest, AFullGraphTableChangesNothing) {
  host.Key("a");
  for (int k = 1; k <= 10; ++k) ChooseMenuItem(host, kEditMenu, kAddGraphItem);
  RunProgram();
  for (int g = 1; g < kGraphCount; ++g) EXPECT_EQ(desktop.graphs[static_cast<std::size_t>(g)].originX, 20) << g;
  EXPECT_EQ(desktop.graphs[0].originX, 100);
  EXPECT_EQ(desktop.currentGraph, 9);
  EXPECT_EQ(host.Bells(), 1);
}

TEST_F(EditCommandsTest, Toggle3DSwitchesTheCurrentGraph) {
  struct Case {
    int toggles;
    float zPosEnd;
  };
  for (const Case c : {Case{1, 20}, Case{2, -1}}) {
    SCOPED_TRACE(c.toggles);
    host = HeadlessHost{};
    SetUp();
    host.Key("a");
    ChooseMenuItem(host, kEditMenu, kAddGraphItem);
    for (int k = 0; k < c.toggles; ++k) ChooseMenuItem(host, kEditMenu, kToggle3DItem);
    RunProgram();
    const GraphEntry& g = desktop.graphs[1];
    EXPECT_EQ(g.zPosEnd, c.zPosEnd);
    EXPECT_EQ(g.zMaxValue, 1);
    EXPECT_EQ(g.zScale, 20);
    EXPECT_EQ(g.zNegEnd, 0);
    EXPECT_EQ(desktop.graphs[0].zPosEnd, 0);
    // A 3-D graph shows its Z axis toward the lower left of the origin.
    EXPECT_EQ(ReadPixel(13, 37), c.zPosEnd > 0 ? 15 : 0);
  }
}

TEST_F(EditCommandsTest, Toggle3DActsOnAFreeCurrentGraph) {
  // Graph O dropped off the desktop stays current; the switch changes its entry anyway.
  host.Key("a");
  host.Drag(100, 225, 10, 225);
  ChooseMenuItem(host, kEditMenu, kToggle3DItem);
  RunProgram();
  EXPECT_EQ(desktop.graphs[0].originX, -1);
  EXPECT_EQ(desktop.graphs[0].zPosEnd, 20);
  EXPECT_EQ(desktop.graphs[0].zScale, 20);
}

}  // namespace
}  // namespace quorvantix
