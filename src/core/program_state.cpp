// The reset of all program state, one assignment per subsystem.
#include "core/program_state.h"

#include "core/error_trap.h"
#include "core/main_loop.h"
#include "core/menu_commands.h"
#include "desktop/file_commands.h"
#include "desktop/model.h"
#include "desktop/undo.h"
#include "equations/editor_window.h"
#include "equations/evaluator.h"
#include "equations/language.h"
#include "equations/plot_run.h"
#include "platform/errors.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/pointer.h"
#include "platform/screen.h"
#include "ui/menu_bar.h"

namespace quorvantix {

// Assigning a default-constructed value keeps the initial values in the types themselves. A new
// global table needs its own line here, or its contents carry over into the next run. The result
// is not yet a usable desktop: StartUp still has to build the images, names and first graph.
void ResetProgramState() {
  screen = Screen{};
  mouseDriver = MouseDriverState{};
  pointer = PointerState{};
  keyboard = KeyboardState{};
  desktop = DesktopModel{};
  images = ImageStores{};
  menus = MenuState{};
  mainLoop = MainLoopState{};
  errorTrap = ErrorTrapState{};
  manualMemory = ManualMemory{};
  language = LanguageState{};
  evaluator = EvaluatorState{};
  plotRun = PlotRunState{};
  equationWindow = EquationWindowState{};
  fileCommands = FileCommandState{};
  undo = UndoState{};
  // The installed trap is not part of the tables above, so it is removed separately; StartUp
  // installs HandleError again.
  InstallErrorTrap(nullptr);
  ClearLastErrorRaised();
}

}  // namespace quorvantix
