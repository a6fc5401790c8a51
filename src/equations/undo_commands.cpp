// A restored state goes through the desktop file's reader, as F3 would open it.
#include "equations/undo_commands.h"

#include "desktop/desktop_file.h"
#include "desktop/undo.h"
#include "platform/sound.h"

namespace quorvantix {

bool RestoreStep(UndoDirection direction, EquationWindowState& window, std::string& equationLines,
                 std::string& report) {
  const UndoHistory::Move move = direction == UndoDirection::Undo ? undo.history.Undo() : undo.history.Redo();
  DesktopFile file;
  std::string message;
  // The null test comes first because a move with nothing to restore has no text to dereference.
  // Parsing fills a local file, so text that fails to parse leaves window and equationLines
  // untouched.
  if (move.text == nullptr || !ParseDesktopFile(*move.text, file, message)) {
    Beep();
    return false;
  }
  ApplyDesktop(file, window, equationLines);
  KeepRestored(*move.text);
  report = (direction == UndoDirection::Undo ? "Undone: " : "Redone: ") + move.what;
  return true;
}

// The size test guards key[0]: an empty or longer key string is no chord.
bool IsUndoKey(const std::string& key) { return key.size() == 1 && (key[0] == kUndoKey || key[0] == kRedoKey); }

}  // namespace quorvantix
