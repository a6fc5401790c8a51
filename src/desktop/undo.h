// Undo's steps and the kept desktop. Each command that changes the desktop or the
// equations records a step when it is done; the step's state, the desktop file's
// text, goes into the undo history and to the host, which keeps the latest desktop
// for the next session.
#pragma once

#include <string>

#include "desktop/undo_history.h"

namespace quorvantix {

// The desktop file's text of the desktop as it is now. The program installs it: the
// equation window and text belong to the editor.
using DesktopTextSource = std::string (*)();

struct UndoState {
  UndoHistory history;
  DesktopTextSource currentText = nullptr;  // null until the first desktop is shown
  std::string lastKept;                     // the state last kept as a step, or the session's first
};

extern UndoState undo;

// The first desktop of the session is shown: the history begins with it, and the
// host learns that it is in a file already (nothing would be lost by leaving).
void StartUndo(DesktopTextSource currentText);

// A command has changed the desktop or the equations: unless the text is the same,
// a step is recorded ("graph 1 deleted") and the desktop kept.
void RecordStep(std::string what);

// The text changed by something that is no step (the plot's closing line end).
void AmendStep();

// A state undo or redo has restored is kept as a step's is.
void KeepRestored(const std::string& text);

// A key typed in the editor changed the text; the run of typing is not a step yet.
void KeepTyping();

// The desktop with this text is in a file now (saved with F2, or opened).
void KeepSaved(const std::string& text);

// The program ends: the desktop is kept unless it is the one kept last. Nothing is
// kept when the session ends before its first desktop.
void KeepAtEnd();

}  // namespace quorvantix
