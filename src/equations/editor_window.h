// The equation editor window with its own menus.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "desktop/model.h"

namespace quorvantix {

// The equation window's frame corners, kept between openings.
extern EquationWindowState equationWindow;

// The editor's menus by column and their one working item each.
inline constexpr int kEditorEquationsMenu = 1;
inline constexpr int kEditorEraseItem = 1;
inline constexpr int kEditorCleanScreenMenu = 2;
inline constexpr int kEditorConfirmItem = 1;
inline constexpr int kEditorWindowMenu = 3;
inline constexpr int kEditorGraphsItem = 1;

inline constexpr std::int16_t kEditorPlot = 0;
inline constexpr std::int16_t kEditorLeave = 4;
inline constexpr std::int16_t kEditorRepaint = 5;

// Whether a key keeps work (F2 saves, F3 opens, F4 saves a picture). Pressed on the
// desktop, such a key opens the editor and acts in it at once; any other key only
// opens the editor.
bool IsKeepWorkKey(std::string_view key);

// Lets the user edit text in the window until Tab or a click plots (result 0), Esc
// or Window → Graphs leaves (4), or a move, resize or clean asks for a repaint (5).
void EditEquations(std::int16_t& left, std::int16_t& top, std::int16_t& right, std::int16_t& bottom, std::string& text,
                   std::int16_t& result);

}  // namespace quorvantix
