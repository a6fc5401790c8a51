// The menu bar: its texts and titles, and whole pull-down interactions driven by a
// scripted mouse.
#include "ui/menu_bar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/model.h"
#include "platform/mouse.h"
#include "platform/pointer.h"
#include "platform/screen.h"
#include "support/scenario.h"

namespace quorvantix {
namespace {

using test_support::CountPixels;
using test_support::TextAt;
using test_support::TextRow;

// Each test starts after a program run and either inspects what DrawMenuBar left in the menu table
// and on the screen, or plays a mouse script through PollMenuBar. For an interaction, PressAt
// first brings the shared pointer to the pressed state, then the test queues moves and perhaps a
// release, and Poll runs the interaction and leaves its choice in menu and item. A script without
// a release ends in ScriptEnded, which freezes the screen with the menu still open so that its
// drawing can be examined.
class MenuBarTest : public test_support::ProgramTest {
 protected:
  // The key is queued before RunProgram so that the run finds it in the script. The tests rely on
  // the screen and menus this run leaves behind.
  void SetUp() override {
    ProgramTest::SetUp();
    host.Key("a");
    RunProgram();
  }

  // The pointer as the main loop last read it: pressed at (x, y).
  void PressAt(int x, int y) {
    host.MoveMouse(x, y).PressLeft();
    std::int16_t right = 0;
    // Two steps were queued, the move and the press, and two reads take them up. MouseStatus takes
    // y before x.
    MouseStatus(mouseY, mouseX, button, right);
    MouseStatus(mouseY, mouseX, button, right);
  }

  // Runs one interaction with the scripted steps; false when the script ran out first.
  bool Poll(std::int16_t count = 6) {
    try {
      PollMenuBar(count, menu, item);
    } catch (const ScriptEnded&) {
      return false;
    }
    return true;
  }

  // The shared pointer, which the interaction reads.
  std::int16_t& button = pointer.leftButton;
  std::int16_t& mouseX = pointer.mouseX;
  std::int16_t& mouseY = pointer.mouseY;
  // No expected choice is -7, so a value still at -7 shows that the interaction wrote nothing.
  std::int16_t menu = -7;
  std::int16_t item = -7;
};

TEST_F(MenuBarTest, DesktopMenuTexts) {
  const std::vector<std::vector<std::string>> expected = {
      {},
      {" File       ", "-Load Graphs", "Throwing Ex.", "3DMultiGraph", "-Save Graphs", "-Read Data  ", "-Load Data  ",
       "-Save Data  ", "-PrintScreen", " Exit       "},
      {" Edit       ", " Insert Text", " 2-D Graph  ", " 2D <> 3D   ", " CleanScreen"},
      {" Window     ", " Equations  "},
      {"-Settings   ", "-Gain       ", "-WGenerator "},
      {" Manuals    ", " Software   ", " Hardware   ", " Examples   ", " ProductInfo"},
      {"VeltraneLabs Graph O"},
      {},
  };
  for (int m = 0; m < kMenuColumns; ++m) {
    for (int r = 0; r < kMenuRows; ++r) {
      SCOPED_TRACE(::testing::Message() << "menu " << m << " row " << r);
      const auto& column = expected[static_cast<std::size_t>(m)];
      // Row 0 is the title and the items follow. A row past the listed texts must be empty, as
      // must columns 0 and 7.
      const std::string want = static_cast<std::size_t>(r) < column.size() ? column[static_cast<std::size_t>(r)] : "";
      EXPECT_EQ(menus.menuTable[static_cast<std::size_t>(m)][static_cast<std::size_t>(r)], want);
    }
  }
  EXPECT_EQ(menus.menuCount, 6);
}

TEST_F(MenuBarTest, TitlesInCyanWithTheGraphTitle) {
  checkStateAtEnd = false;  // graph numbers out of range
  struct Case {
    std::int16_t graph;
    const char* title;
  };
  // The title ends in one character even for numbers out of range: 0 and -4 give "O", 12 gives
  // "2".
  for (const Case& c : {Case{0, "O"}, Case{3, "3"}, Case{9, "9"}, Case{-4, "O"}, Case{12, "2"}}) {
    SCOPED_TRACE(c.graph);
    ClearScreen();
    desktop.currentGraph = c.graph;
    // Nonzero selections are set first, so the zeros checked below prove that drawing the bar
    // resets them.
    menus.selectedMenu = 2;
    menus.selectedItem = 3;
    DrawMenuBar(desktop.currentGraph);
    // Five titles of 12 characters and a last one of 20 fill the 80 columns exactly.
    EXPECT_EQ(TextRow(1),
              std::string(" File        Edit        Window     -Settings    Manuals    VeltraneLabs Graph ") + c.title);
    // The titles use colour 11 and no pixel of colour 15, yet the foreground must be 15 again
    // afterwards.
    EXPECT_EQ(CountPixels(0, 0, 639, 7, 15), 0);
    EXPECT_GT(CountPixels(0, 0, 639, 7, 11), 0);
    EXPECT_EQ(menus.selectedMenu, 0);
    EXPECT_EQ(menus.selectedItem, 0);
    EXPECT_EQ(screen.foreground, 15);
    EXPECT_EQ(screen.cursorRow, 2);
    EXPECT_EQ(screen.cursorColumn, 1);
  }
}

TEST_F(MenuBarTest, RowsNotWrittenKeepWhatTheyHold) {
  // Menu 2 has texts in rows 0 to 4 only, so row 7 is outside what drawing writes, while row 1 of
  // menu 1 is inside.
  menus.menuTable[2][7] = "kept";
  menus.menuTable[1][1] = "overwritten";
  DrawMenuBar(desktop.currentGraph);
  EXPECT_EQ(menus.menuTable[2][7], "kept");
  EXPECT_EQ(menus.menuTable[1][1], "-Load Graphs");
}

TEST_F(MenuBarTest, NoInteractionUnlessPressedOnTheBar) {
  struct Case {
    std::int16_t button;
    std::int16_t y;
  };
  // The bar covers y 0 to 7, so y = 8 is the first row below it. The first case is on the bar but
  // with the button up.
  for (const Case& c : {Case{0, 3}, Case{-1, 8}, Case{-1, 200}}) {
    SCOPED_TRACE(::testing::Message() << "button " << c.button << " y " << c.y);
    // These two moves must still be waiting after the poll, which is what ScriptDone being false
    // shows.
    host.MoveMouse(136, 30).MoveMouse(136, 31);
    button = c.button;
    mouseX = 136;
    mouseY = c.y;
    EXPECT_TRUE(Poll());
    EXPECT_EQ(menu, -7);
    EXPECT_EQ(item, -7);
    EXPECT_FALSE(host.ScriptDone()) << "no mouse read";
    std::int16_t right = 0;
    // The two reads use up the waiting moves, so the next case starts with an empty script.
    MouseStatus(mouseY, mouseX, button, right);
    MouseStatus(mouseY, mouseX, button, right);
  }
}

TEST_F(MenuBarTest, InteractionsChooseAndRestoreTheScreen) {
  struct Move {
    int x;
    int y;
  };
  struct Case {
    const char* name;
    Move press;
    std::vector<Move> moves;  // then the release
    int menu;
    int item;
    std::int16_t count = 6;
  };
  // A menu's band is 96 pixels wide and a row 8 high. At (136, 27), 136 / 96 = 1 gives the second
  // band, menu 2, and 27 / 8 = 3 gives item 3. In the same menu y = 45 falls in row 5, past its
  // four items, and x = 250 is beyond the band's end at 191. With a count of 5, x = 400 lies in
  // band 5, which then offers no choice.
  const std::vector<Case> cases = {
      {"Edit, 2D <> 3D", {136, 3}, {{136, 4}, {136, 27}}, 2, 3},
      {"File, Exit", {40, 3}, {{40, 4}, {40, 75}}, 1, 9},
      {"Settings, -Gain", {300, 3}, {{300, 4}, {300, 11}}, 4, 1},
      {"Manuals, ProductInfo", {420, 3}, {{420, 4}, {420, 35}}, 5, 4},
      {"down to the next item", {136, 3}, {{136, 4}, {136, 27}, {136, 35}}, 2, 4},
      {"sideways within the band", {136, 3}, {{136, 4}, {136, 27}, {180, 27}}, 2, 3},
      {"from one title to the next", {40, 3}, {{40, 4}, {136, 4}, {136, 5}, {136, 27}}, 2, 3},
      {"released on the title row", {136, 3}, {{136, 4}}, 0, 0},
      {"released below the last item", {136, 3}, {{136, 4}, {136, 27}, {136, 45}}, 0, 0},
      {"released beside an item, outside the band", {136, 3}, {{136, 4}, {136, 27}, {250, 27}}, 0, 0},
      {"released far outside the band", {136, 3}, {{136, 4}, {136, 27}, {300, 200}}, 0, 0},
      {"released above the bar's last title", {500, 3}, {{500, 4}, {500, 20}}, 0, 0},
      {"the editor's message title", {400, 3}, {{400, 4}, {400, 11}}, 0, 0, 5},
      {"a band past the screen's menus", {600, 3}, {{600, 4}, {600, 11}}, 0, 0, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto before = screen.pixels;
    const int hidden = mouseDriver.hideCount;
    // The press must be read before the moves are queued, since its two reads take the oldest
    // steps. The release goes in before the poll, which would otherwise run out of script.
    PressAt(c.press.x, c.press.y);
    for (const Move& m : c.moves) host.MoveMouse(m.x, m.y);
    host.ReleaseLeft();
    ASSERT_TRUE(Poll(c.count));
    // menu and item carry over from the previous case, so a 0 expected after a real choice shows
    // that a cancelled interaction writes zeros.
    EXPECT_EQ(menu, c.menu);
    EXPECT_EQ(item, c.item);
    EXPECT_EQ(button, 0);
    EXPECT_TRUE(screen.pixels == before) << "the screen after equals the screen before";
    // Hides and shows must balance, or the pointer would stay hidden or appear too early after the
    // menu closes.
    EXPECT_EQ(mouseDriver.hideCount, hidden);
  }
}

TEST_F(MenuBarTest, OpenMenuHighlightsTitleAndItem) {
  const auto before = screen.pixels;
  PressAt(136, 3);
  host.MoveMouse(136, 4).MoveMouse(136, 27);
  EXPECT_FALSE(Poll());  // the script ends while the button is held
  // Rows 1, 2 and 4 are read directly. Row 3, at y = 24, is under the highlight and becomes
  // readable further down.
  EXPECT_EQ(TextAt(96, 8, 12), " Insert Text");
  EXPECT_EQ(TextAt(96, 16, 12), " 2-D Graph");
  EXPECT_EQ(TextAt(96, 32, 12), " CleanScreen");
  // The title shows red on white, the item black on white: the bar put by exclusive-or.
  EXPECT_GT(CountPixels(96, 0, 191, 7, 4), 0);
  EXPECT_EQ(CountPixels(96, 0, 191, 7, 11), 0);
  // Putting the same bar a second time by exclusive-or cancels the first, since (p ^ b) ^ b = p,
  // and the plain text can be read again.
  PutImage(96, 0, images.highlightBar, 0, PutMode::PutXor);
  PutImage(96, 24, images.highlightBar, 0, PutMode::PutXor);
  EXPECT_EQ(TextAt(96, 0, 12), " Edit");
  EXPECT_EQ(TextAt(96, 24, 12), " 2D <> 3D");
  // Only the title and the four item rows of the open menu's band changed.
  for (int y = 0; y <= 80; ++y) {
    for (int x = 0; x < 640; ++x) {
      // The skipped area is one title and four items, 5 * 8 = 40 pixel rows, so the two bars put
      // above do not disturb the comparison.
      if (x >= 96 && x < 192 && y < 40) continue;
      ASSERT_EQ(screen.At(x, y), before[static_cast<std::size_t>(y * 640 + x)]) << x << "," << y;
    }
  }
}

TEST_F(MenuBarTest, DraggingToTheNextTitleRestoresTheFirstMenu) {
  const auto before = screen.pixels;
  PressAt(40, 3);
  // y = 19 highlights item 2 of the first menu before the pointer moves on, so both an open menu
  // and a highlight have to be undone.
  host.MoveMouse(40, 4).MoveMouse(40, 19).MoveMouse(136, 4);
  EXPECT_FALSE(Poll());
  EXPECT_EQ(TextAt(96, 8, 12), " Insert Text");
  // The first menu has nine items below its title, reaching down to y = 79, so the comparison
  // covers its full height.
  for (int y = 0; y <= 80; ++y) {
    for (int x = 0; x < 96; ++x) {
      ASSERT_EQ(screen.At(x, y), before[static_cast<std::size_t>(y * 640 + x)]) << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace quorvantix
