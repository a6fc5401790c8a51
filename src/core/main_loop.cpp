// The main loop. Nothing waits: keyboard and mouse are polled on every pass.
#include "core/main_loop.h"

#include <string>

#include "core/menu_commands.h"
#include "desktop/drawing.h"
#include "desktop/file_commands.h"
#include "desktop/graph_editing.h"
#include "desktop/text_item_editing.h"
#include "equations/editor_window.h"
#include "equations/language.h"
#include "equations/plot_run.h"
#include "equations/undo_commands.h"
#include "platform/errors.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/pointer.h"
#include "ui/menu_bar.h"

namespace quorvantix {

MainLoopState mainLoop;

namespace {

// Ctrl+Z and Ctrl+Y on the desktop: the restored desktop is drawn as an opened one
// is, without a report; they do not open the editor.
void UndoOnDesktop(const std::string& key) {
  std::string report;
  const UndoDirection direction = key[0] == kUndoKey ? UndoDirection::Undo : UndoDirection::Redo;
  if (RestoreStep(direction, equationWindow, language.equationLines, report)) RedrawDesktop();
}

// Runs passes from the poll point until a plot run has returned.
void RunPasses() {
  for (;;) {
    // The key read in the previous pass starts the plot run, after that pass's
    // mouse handling; which key it was does not matter.
    if (!keyboard.pendingKey.empty()) {
      RunPlot();
      return;
    }
    ++mainLoop.passes;
    keyboard.pendingKey = ReadKey();
    if (IsUndoKey(keyboard.pendingKey)) {
      UndoOnDesktop(keyboard.pendingKey);
      keyboard.pendingKey.clear();
    }
    ReadPointer();
    ClearFileReportOnInput(!keyboard.pendingKey.empty(), pointer.leftButton != 0 || pointer.rightButton != 0);
    PollMenuBar(menus.menuCount, menus.selectedMenu, menus.selectedItem);
    if (menus.selectedMenu != 0) DispatchMenuCommand();
    if (pointer.leftButton == -1) ScanTextItems();
    if (pointer.leftButton == -1) ScanGraphHandles();
  }
}

}  // namespace

void MainLoop() {
  for (;;) {
    try {
      MouseShowCursor();
      keyboard.pendingKey = "";
      RunPasses();
    } catch (const MainLoopRestart&) {
      // The error trap has repainted; continue at the top.
    }
  }
}

}  // namespace quorvantix
