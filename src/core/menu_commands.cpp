// The dispatch of menu choices to their commands. Items whose text begins with "-"
// are placeholders and do nothing.
#include "core/menu_commands.h"

#include "core/examples.h"
#include "desktop/drawing.h"
#include "desktop/edit_commands.h"
#include "desktop/model.h"
#include "equations/plot_run.h"
#include "manuals/viewer.h"
#include "platform/host.h"
#include "ui/menu_bar.h"

namespace quorvantix {

ManualMemory manualMemory;

namespace {

// An item number that matches none of its menu's commands falls through without effect, which is
// how placeholders do nothing.
void RunCommand(int menu, int item) {
  switch (menu) {
    case kFileMenu:
      if (item == kThrowingItem) LoadThrowingExample();
      if (item == kMultiGraphItem) LoadMultiGraphExample();
      if (item == kExitItem) EndProgram();
      break;
    case kEditMenu:
      if (item == kInsertTextItem) InsertTextItem();
      if (item == kAddGraphItem) AddGraph();
      if (item == kToggle3DItem) ToggleGraph3D();
      if (item == kCleanScreenItem) RedrawDesktop();
      break;
    case kWindowMenu:
      // The main loop leaves its passes after a run started by a key, but this call returns into
      // the current pass. A key read earlier in that pass therefore starts another run on the next
      // one.
      if (item == kEquationsItem) RunPlot();
      break;
    case kManualsMenu:
      if (item >= kFirstManualItem && item <= kLastManualItem) {
        ShowManual(manualMemory.lastManualName, manualMemory.topLine, static_cast<std::int16_t>(item));
        DrawMenuBar(desktop.currentGraph);
        RedrawDesktop();
      }
      break;
    default:  // Settings holds only placeholders
      break;
  }
}

}  // namespace

void DispatchMenuCommand() {
  // A menu can be selected with item 0, meaning no item was chosen; the selection is then only
  // cleared.
  if (menus.selectedItem > 0) RunCommand(menus.selectedMenu, menus.selectedItem);
  // Cleared after the command, because the main loop dispatches whenever selectedMenu is not 0.
  menus.selectedMenu = 0;
  menus.selectedItem = 0;
}

}  // namespace quorvantix
