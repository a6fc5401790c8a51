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
// F5: plot as Tab does, and record the run.
inline constexpr std::int16_t kEditorRecord = 6;

// The window's title while the editor is open (and its plots run): the keys that
// keep work; on the desktop, the program's name.
inline constexpr const char* kEditorTitle =
    "Quorvantix \u2014 F2 save \u00b7 F3 open \u00b7 F4 picture \u00b7 F5 record";
inline constexpr const char* kProgramTitle = "Quorvantix";

// Whether a key keeps work (F2 saves, F3 opens, F4 saves a picture, F5 records a
// run). Pressed on the desktop, such a key opens the editor and acts in it at once;
// any other key only opens the editor.
bool IsKeepWorkKey(std::string_view key);

// Lets the user edit text in the window until Tab or a click plots (result 0), F5
// plots and records (6), Esc or Window → Graphs leaves (4), or a move, resize or
// clean asks for a repaint (5). A recorded run is finished and reported as soon as
// the editor has opened again over it.
void EditEquations(std::int16_t& left, std::int16_t& top, std::int16_t& right, std::int16_t& bottom, std::string& text,
                   std::int16_t& result);

}  // namespace quorvantix
