// The two built-in examples, commands of the whole program: each opens its file as F3
// does, replacing the graphs, the text items, the equation text and the equation
// window's place, then repaints. Neither starts plotting.
#include "core/examples.h"

#include <string>

#include "desktop/desktop_file.h"
#include "desktop/drawing.h"
#include "desktop/undo.h"
#include "equations/editor_window.h"
#include "equations/language.h"
#include "platform/sound.h"

namespace quorvantix {

namespace {

// A test keeps the built-in files readable; were one refused, the command would only beep.
void LoadExample(std::string_view bytes) {
  DesktopFile file;
  std::string message;
  if (!ParseDesktopFile(bytes, file, message)) {
    Beep();
    return;
  }
  ApplyDesktop(file, equationWindow, language.equationLines);
  RedrawDesktop();
  RecordStep("example loaded");
}

}  // namespace

void LoadThrowingExample() { LoadExample(kThrowingExampleFile); }

void LoadMultiGraphExample() { LoadExample(kMultiGraphExampleFile); }

}  // namespace quorvantix
