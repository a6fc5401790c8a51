// The error trap. Reports go to the text cursor wherever the failing operation
// left it; nothing positions it first.
#include "core/error_trap.h"

#include <cmath>

#include "desktop/drawing.h"
#include "desktop/model.h"
#include "equations/evaluator.h"
#include "equations/language.h"
#include "platform/errors.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "platform/sound.h"
#include "ui/menu_bar.h"

namespace quorvantix {

ErrorTrapState errorTrap;

namespace {

// True while the trap repaints after a report; an error raised by that repaint
// restarts the loop without another repaint instead of recursing.
bool repainting = false;

// Sets X past graph O's maximum, so that a plot run ends at its next test.
void EndPlotRun() { language.variableValues[kSlotX] = desktop.graphs[0].xMaxValue + 1.0f; }

}  // namespace

std::string_view ErrorMessage(int errorNumber) {
  switch (errorNumber) {
    case kIllegalFunctionCall: return "Illegal function call";
    case kOverflow: return "Overflow";
    case kOutOfMemory: return "Out of memory";
    case kSubscriptOutOfRange: return "Subscript out of range";
    case kDivisionByZero: return "Division by zero";
    case kOutOfStringSpace: return "Out of string space";
    default: return "Unprintable error";
  }
}

void HandleError(int errorNumber) {
  if (repainting && errorNumber != kIllegalFunctionCall) throw MainLoopRestart{};
  errorTrap.errorNumber = static_cast<std::int16_t>(errorNumber);
  errorTrap.errorLine = 0;
  PrintLine("");
  PrintLine("Error Detected");
  Beep();
  PrintText("Error number:");
  PrintNumber(errorTrap.errorNumber, LineBreak::No);
  PrintText(" Error  line = ");
  PrintNumber(errorTrap.errorLine, LineBreak::Yes);

  if (errorNumber == kOverflow && evaluator.evaluating == 1) {
    PrintLine("OverFlow error");
    // The token index moves to the last token, so the evaluation pass ends.
    evaluator.tokenIndex = language.tokens.count;
    EndPlotRun();
    return;
  }
  PrintLine(ErrorMessage(errorNumber));
  if (errorNumber == kIllegalFunctionCall) {
    EndPlotRun();
    return;
  }
  PrintLine("Please save data and restart program.");
  PrintLine("Press space bar to continue.");
  while (ReadKey().empty()) {
  }
  repainting = true;
  try {
    DrawMenuBar(desktop.currentGraph);
    RedrawDesktop();
  } catch (...) {
    repainting = false;
    throw;
  }
  repainting = false;
  throw MainLoopRestart{};
}

}  // namespace quorvantix
