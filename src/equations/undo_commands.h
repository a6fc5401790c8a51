// Ctrl+Z and Ctrl+Y: the desktop and the equations put back as they were before the
// last step, or as they were after it again.
#pragma once

#include <string>

#include "desktop/model.h"

namespace quorvantix {

// Ctrl+Z and Ctrl+Y; Ctrl+Shift+Z gives Ctrl+Y's code.
inline constexpr char kUndoKey = 26;
inline constexpr char kRedoKey = 25;

enum class UndoDirection { Undo, Redo };

// Restores the state before the last step (Undo) or after the step undone last (Redo)
// into the desktop, the equation window and the equation text, without redrawing,
// and sets report ("Undone: graph 1 deleted"). With nothing to restore it beeps and
// returns false.
bool RestoreStep(UndoDirection direction, EquationWindowState& window, std::string& equationLines, std::string& report);

// Whether a key is one of undo's chords.
bool IsUndoKey(const std::string& key);

}  // namespace quorvantix
