// The menu commands chosen with the mouse: the placeholders do nothing, Exit ends
// the program, CleanScreen repaints.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/main_loop.h"
#include "desktop/model.h"
#include "platform/screen.h"
#include "support/desktop_script.h"
#include "support/scenario.h"
#include "ui/menu_bar.h"

namespace quorvantix {
namespace {

using test_support::ChooseMenuItem;
using test_support::ProgramTest;

// What a command could change: the screen and the desktop model.
struct Snapshot {
  std::vector<std::uint8_t> pixels;
  DesktopModel model;
};

Snapshot Take() { return {std::vector<std::uint8_t>(screen.pixels.begin(), screen.pixels.end()), desktop}; }

void ExpectSameModel(const DesktopModel& a, const DesktopModel& b) {
  EXPECT_EQ(std::memcmp(a.graphs.data(), b.graphs.data(), sizeof(a.graphs)), 0);
  EXPECT_EQ(a.currentGraph, b.currentGraph);
  EXPECT_EQ(a.textItemCount, b.textItemCount);
  for (int slot = 1; slot <= kTextItemSlots; ++slot) {
    const TextItem& x = a.textItems[static_cast<std::size_t>(slot)];
    const TextItem& y = b.textItems[static_cast<std::size_t>(slot)];
    EXPECT_EQ(x.text, y.text) << slot;
    EXPECT_EQ(x.left, y.left) << slot;
    EXPECT_EQ(x.top, y.top) << slot;
    EXPECT_EQ(x.right, y.right) << slot;
    EXPECT_EQ(x.bottom, y.bottom) << slot;
  }
}

struct Placeholder {
  int menu, item;
};

void PrintTo(const Placeholder& p, std::ostream* os) { *os << "menu " << p.menu << " item " << p.item; }

class PlaceholderTest : public ProgramTest, public ::testing::WithParamInterface<Placeholder> {
 protected:
  // A desktop with a typed item and a second graph, then what the script adds.
  Snapshot Run(bool choose, bool addGraphAfter) {
    host = HeadlessHost{};
    SetUp();
    host.Key("a");
    ChooseMenuItem(host, kEditMenu, kInsertTextItem);
    host.Type("abc\r");
    ChooseMenuItem(host, kEditMenu, kAddGraphItem);
    if (choose) ChooseMenuItem(host, GetParam().menu, GetParam().item);
    if (addGraphAfter) ChooseMenuItem(host, kEditMenu, kAddGraphItem);
    RunProgram();
    return Take();
  }
};

TEST_P(PlaceholderTest, LeavesModelAndScreenUnchanged) {
  const Snapshot before = Run(false, false);
  const Snapshot after = Run(true, false);
  EXPECT_TRUE(before.pixels == after.pixels);
  ExpectSameModel(before.model, after.model);
  EXPECT_EQ(menus.selectedMenu, 0);
  EXPECT_EQ(menus.selectedItem, 0);
  // The next choice on the menu bar works as usual.
  Run(true, true);
  EXPECT_EQ(desktop.graphs[2].originX, 20);
  EXPECT_EQ(desktop.currentGraph, 2);
}

INSTANTIATE_TEST_SUITE_P(Items, PlaceholderTest,
                         ::testing::Values(Placeholder{1, 1}, Placeholder{1, 4}, Placeholder{1, 5}, Placeholder{1, 6},
                                           Placeholder{1, 7}, Placeholder{1, 8}, Placeholder{4, 1}, Placeholder{4, 2}),
                         [](const ::testing::TestParamInfo<Placeholder>& row) {
                           return "Menu" + std::to_string(row.param.menu) + "Item" + std::to_string(row.param.item);
                         });

class MenuCommandsTest : public ProgramTest {};

TEST_F(MenuCommandsTest, ExitEndsTheProgramAtOnce) {
  host.Key("a");
  ChooseMenuItem(host, kFileMenu, kExitItem);
  ChooseMenuItem(host, kEditMenu, kAddGraphItem);
  EXPECT_TRUE(RunProgram());
  EXPECT_EQ(host.MessageBoxes(), 0);
  EXPECT_EQ(desktop.graphs[1].originX, -1);
}

TEST_F(MenuCommandsTest, CleanScreenRepaintsTheDesktop) {
  host.Key("a");
  ChooseMenuItem(host, kEditMenu, kCleanScreenItem);
  RunProgram();
  // The hint lines under the desktop are gone; graph O and the menu bar are drawn.
  EXPECT_EQ(test_support::TextRow(40), "");
  EXPECT_EQ(test_support::TextRow(41), "");
  EXPECT_EQ(ReadPixel(300, 225), 15);
  EXPECT_EQ(ReadPixel(300, 8), 15);
  EXPECT_EQ(test_support::TextRow(1).substr(0, 5), " File");
  EXPECT_EQ(desktop.graphs[0].originX, 100);
}

}  // namespace
}  // namespace quorvantix
