// The menu bar of twelve-character titles and its pull-down menus.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace quorvantix {

// The bar's row of titles covers y 0..7; the line under it is drawn at y 8, and the
// desktop begins below that.
inline constexpr int kMenuBarHeight = 8;
// Each title, and each item of its menu, is twelve 8-pixel text columns wide.
inline constexpr int kMenuTitleColumns = 12;
inline constexpr int kMenuTitleWidth = kMenuTitleColumns * 8;

inline constexpr int kMenuColumns = 8;  // columns 0..7; column 0 is never used
inline constexpr int kMenuRows = 11;    // row 0 the title, rows 1..10 the items

// The desktop's menus by column and the items of its commands by row, as the table in
// menu_bar.cpp lists them; the other items are placeholders.
inline constexpr int kFileMenu = 1;
inline constexpr int kThrowingItem = 2;
inline constexpr int kMultiGraphItem = 3;
inline constexpr int kExitItem = 9;
inline constexpr int kEditMenu = 2;
inline constexpr int kInsertTextItem = 1;
inline constexpr int kAddGraphItem = 2;
inline constexpr int kToggle3DItem = 3;
inline constexpr int kCleanScreenItem = 4;
inline constexpr int kWindowMenu = 3;
inline constexpr int kEquationsItem = 1;
inline constexpr int kSettingsMenu = 4;
inline constexpr int kManualsMenu = 5;
inline constexpr int kFirstManualItem = 1;  // items 1..4 show manuals 1..4
inline constexpr int kLastManualItem = 4;

struct MenuState {
  // Texts by menu column and row, twelve characters each; an empty title ends the bar.
  // (Not value-initialised with {}: clang 14 crashes on that for arrays of strings.)
  std::array<std::array<std::string, kMenuRows>, kMenuColumns> menuTable;
  std::int16_t menuCount = 0;     // titles on the bar; the last one is not a menu
  std::int16_t selectedMenu = 0;  // the desktop's last choice; 0 = nothing chosen
  std::int16_t selectedItem = 0;
};

extern MenuState menus;

// "O" for graph 0 (or below), else the last digit of the graph number.
std::string GraphTitle(int graph);

// Writes the desktop's menus and the title of the current graph, resets the choice
// and prints the titles.
void DrawMenuBar(std::int16_t currentGraph);

// Runs one whole press-drag-release menu interaction when the shared pointer, as last
// read, has the button down on the menu bar row; returns at once otherwise, leaving
// menu and item unchanged. The interaction reads the pointer into the shared state, so
// the caller sees where it let go.
void PollMenuBar(std::int16_t& count, std::int16_t& menu, std::int16_t& item);

}  // namespace quorvantix
