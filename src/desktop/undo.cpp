// Recording steps and keeping the desktop through the host.
#include "desktop/undo.h"

#include <utility>

#include "platform/host.h"

namespace quorvantix {

// Takes the desktop's text through the installed currentText and passes it to the undo history,
// the host or both. Until StartUndo installs that source, the functions that test it do nothing.
UndoState undo;

void StartUndo(DesktopTextSource currentText) {
  undo.currentText = currentText;
  std::string text = currentText();
  undo.history.Start(text);
  CurrentHost().KeepDesktop(text, KeepMoment::Saved);
  undo.lastKept = std::move(text);
}

void RecordStep(std::string what) {
  if (undo.currentText == nullptr) return;
  // An unchanged text ends here, so the host is not called.
  if (!undo.history.Record(undo.currentText(), std::move(what))) return;
  KeepRestored(undo.history.Present());
}

void AmendStep() {
  if (undo.currentText != nullptr) undo.history.Amend(undo.currentText());
}

void KeepRestored(const std::string& text) {
  CurrentHost().KeepDesktop(text, KeepMoment::Step);
  undo.lastKept = text;
}

void KeepTyping() {
  if (undo.currentText != nullptr) CurrentHost().KeepDesktop(undo.currentText(), KeepMoment::Typing);
}

void KeepSaved(const std::string& text) {
  if (undo.currentText != nullptr) CurrentHost().KeepDesktop(text, KeepMoment::Saved);
}

void KeepAtEnd() {
  if (undo.currentText == nullptr) return;
  const std::string text = undo.currentText();
  // KeepTyping and AmendStep leave lastKept alone, so text changed since the last step still
  // differs here and is kept.
  if (text != undo.lastKept) KeepRestored(text);
}

}  // namespace quorvantix
