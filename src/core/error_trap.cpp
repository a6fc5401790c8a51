// The error trap. Reports go to the text cursor wherever the failing operation
// left it; nothing positions it first.
#include "core/error_trap.h"

#include <cmath>

#include "desktop/drawing.h"
#include "desktop/model.h"
#include "equations/evaluator.h"
#include "equations/plot_run.h"
#include "platform/errors.h"
#include "platform/keyboard.h"
#include "platform/scope_exit.h"
#include "platform/screen.h"
#include "platform/sound.h"
#include "ui/menu_bar.h"

namespace quorvantix {

ErrorTrapState errorTrap;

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
  // An illegal function call during the repaint is still reported below and returns, so the
  // repaint goes on. Any other error leaves here before anything is printed or waited for.
  if (errorTrap.repainting && errorNumber != kIllegalFunctionCall) throw MainLoopRestart{};
  errorTrap.errorNumber = static_cast<std::int16_t>(errorNumber);
  errorTrap.errorLine = 0;
  PrintLine("");
  PrintLine("Error Detected");
  Beep();
  PrintText("Error number:");
  PrintNumber(errorTrap.errorNumber, LineBreak::No);
  PrintText(" Error  line = ");
  PrintNumber(errorTrap.errorLine, LineBreak::Yes);

  // An overflow outside an evaluation pass does not return here: it goes on to the wait and the
  // restart below.
  if (errorNumber == kOverflow && evaluator.evaluating == 1) {
    PrintLine("OverFlow error");
    EndEvaluationPass();
    StopPlotRun();
    return;
  }
  PrintLine(ErrorMessage(errorNumber));
  if (errorNumber == kIllegalFunctionCall) {
    StopPlotRun();
    return;
  }
  PrintLine("Please save data and restart program.");
  PrintLine("Press space bar to continue.");
  // Any key ends the wait, not just the space bar, and it is used up here.
  while (ReadKey().empty()) {
  }
  {
    errorTrap.repainting = true;
    // The guard lowers the flag even when the repaint itself throws. Left up, it would make later
    // errors restart the loop without a report.
    const ScopeExit endRepaint([] { errorTrap.repainting = false; });
    DrawMenuBar(desktop.currentGraph);
    RedrawDesktop();
  }
  // Caught in MainLoop, which shows the pointer, clears the pending key and starts its passes
  // again.
  throw MainLoopRestart{};
}

}  // namespace quorvantix
