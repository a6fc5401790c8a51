// The menu bar: the desktop's menu texts, the row of titles, and the whole
// press-drag-release interaction of a pull-down menu with its highlights.
#include "ui/menu_bar.h"

#include <array>
#include <string_view>

#include "platform/images.h"
#include "platform/mouse.h"
#include "platform/pointer.h"
#include "platform/screen.h"

namespace quorvantix {

MenuState menus;

namespace {

constexpr int kTitleColumns = kMenuTitleColumns;  // text columns per title and item
constexpr int kTitleWidth = kMenuTitleWidth;      // 96 pixels
constexpr int kBarHeight = kMenuBarHeight;        // the title row, y 0..7
static_assert(kTitleWidth == kTitleColumns * kCellSize && kBarHeight == kCellSize);
constexpr int kSaveBottom = 80;                             // a menu lies inside (0, 0)-(639, 80)
constexpr int kOpenableMenus = kScreenWidth / kTitleWidth;  // menus whose band fits the screen
constexpr int kDesktopMenuCount = 6;

// One desktop menu: its title and items, rows 1.. in order.
struct MenuTexts {
  std::string_view title;
  std::array<std::string_view, 9> items;
};

constexpr std::array<MenuTexts, 5> kDesktopMenus = {{
    {" File       ",
     {"-Load Graphs", "Throwing Ex.", "3DMultiGraph", "-Save Graphs", "-Read Data  ", "-Load Data  ", "-Save Data  ",
      "-PrintScreen", " Exit       "}},
    {" Edit       ", {" Insert Text", " 2-D Graph  ", " 2D <> 3D   ", " CleanScreen"}},
    {" Window     ", {" Equations  "}},
    {"-Settings   ", {"-Gain       ", "-WGenerator "}},
    {" Manuals    ", {" Software   ", " Hardware   ", " Examples   ", " ProductInfo"}},
}};

constexpr bool AllTwelveWide(const std::array<MenuTexts, 5>& table) {
  for (std::size_t m = 0; m < table.size(); ++m) {
    if (table[m].title.size() != kTitleColumns) return false;
    for (std::size_t r = 0; r < table[m].items.size(); ++r) {
      if (!table[m].items[r].empty() && table[m].items[r].size() != kTitleColumns) return false;
    }
  }
  return true;
}
static_assert(AllTwelveWide(kDesktopMenus), "menu texts are twelve characters wide");
static_assert(kDesktopMenus.size() + 1 == kDesktopMenuCount);
static_assert(kDesktopMenus.size() < kMenuColumns);

const std::string& Entry(int menu, int row) {
  return menus.menuTable[static_cast<std::size_t>(menu)][static_cast<std::size_t>(row)];
}

void PutHighlightBar(int menu, int row) {
  MouseHideCursor();
  PutImage(kTitleWidth * (menu - 1), kCellSize * row, images.highlightBar, 0, PutMode::PutXor);
  MouseShowCursor();
}

void RestoreSavedArea() {
  MouseHideCursor();
  PutImage(0, 0, images.screenSaveBuffer, 0, PutMode::PutCopy);
  MouseShowCursor();
}

// The menu (from 1) whose twelve-column band holds pixel column x, or 0 when no
// whole band of the screen holds it.
int BandMenu(int x) {
  if (x < 0) return 0;
  const int menu = x / kCellSize / kTitleColumns + 1;
  return menu <= kOpenableMenus ? menu : 0;
}

// Highlights the title and lists the items below it; returns how many were listed.
int OpenMenu(int menu) {
  MouseHideCursor();
  PutImage(kTitleWidth * (menu - 1), 0, images.highlightBar, 0, PutMode::PutXor);
  int count = 0;
  for (int row = 1; row < kMenuRows && !Entry(menu, row).empty(); ++row) {
    LocateCursor(row + 1, kTitleColumns * (menu - 1) + 1);
    PrintLine(Entry(menu, row));
    count = row;
  }
  MouseShowCursor();
  return count;
}

}  // namespace

std::string GraphTitle(int graph) {
  if (graph <= 0) return "O";
  return std::string(1, std::to_string(graph).back());
}

void DrawMenuBar(std::int16_t currentGraph) {
  for (std::size_t m = 0; m < kDesktopMenus.size(); ++m) {
    auto& column = menus.menuTable[m + 1];
    column[0] = kDesktopMenus[m].title;
    for (std::size_t r = 0; r < kDesktopMenus[m].items.size(); ++r) {
      if (!kDesktopMenus[m].items[r].empty()) column[r + 1] = kDesktopMenus[m].items[r];
    }
  }
  menus.menuTable[kDesktopMenuCount][0] = "VeltraneLabs Graph " + GraphTitle(currentGraph);
  menus.menuCount = kDesktopMenuCount;
  menus.selectedMenu = 0;
  menus.selectedItem = 0;

  LocateCursor(1, 1);
  SetTextColor(11, 0);
  for (int m = 1; m < kMenuColumns && !Entry(m, 0).empty(); ++m) PrintText(Entry(m, 0));
  SetTextColor(15, 0);
  PrintLine("");
}

void PollMenuBar(std::int16_t& count, std::int16_t& menu, std::int16_t& item) {
  // The shared pointer, as the caller last read it; each ReadPointer() updates it.
  const std::int16_t& button = pointer.leftButton;
  const std::int16_t& x = pointer.mouseX;
  const std::int16_t& y = pointer.mouseY;
  if (button == 0 || y >= kBarHeight) return;

  MouseHideCursor();
  CaptureImage(0, 0, kScreenWidth - 1, kSaveBottom, images.screenSaveBuffer, 0);
  MouseShowCursor();

  int chosen = 0;
  int open = 0;
  // Title phase: no menu open, waiting for the pointer on an openable title.
  while (button != 0 && chosen == 0) {
    ReadPointer();
    if (button == 0 || y >= kBarHeight) continue;
    const int column = x / kCellSize;
    if (column >= (count - 1) * kTitleColumns) continue;  // the last title is not a menu
    open = BandMenu(x);
    if (open == 0) continue;
    const int itemCount = OpenMenu(open);

    // Item phase: the menu is open until the pointer leaves its band or the button is released.
    for (;;) {
      if (button == 0) {
        PutHighlightBar(open, 0);
        break;
      }
      ReadPointer();
      if (BandMenu(x) != open) {
        RestoreSavedArea();
        open = 0;
        break;
      }
      const int row = y / kCellSize;
      if (row <= 0 || row > itemCount) continue;
      PutHighlightBar(open, row);
      // The highlight stays while the pointer holds still vertically. Leaving the
      // band also ends the wait, so a release outside the menu chooses nothing.
      const std::int16_t y0 = y;
      while (button != 0 && y == y0 && BandMenu(x) == open) ReadPointer();
      if (button == 0 && BandMenu(x) == open) {
        chosen = row;
        break;
      }
      PutHighlightBar(open, row);
    }
  }

  RestoreSavedArea();
  if (chosen != 0) {
    menu = static_cast<std::int16_t>(open);
    item = static_cast<std::int16_t>(chosen);
  } else {
    menu = 0;
    item = 0;
  }
}

}  // namespace quorvantix
