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

void RunCommand(int menu, int item) {
  switch (menu) {
    case 1:  // File
      if (item == 2) LoadThrowingExample();
      if (item == 3) LoadMultiGraphExample();
      if (item == 9) EndProgram();
      break;
    case 2:  // Edit
      if (item == 1) InsertTextItem();
      if (item == 2) AddGraph();
      if (item == 3) ToggleGraph3D();
      if (item == 4) RedrawDesktop();  // CleanScreen
      break;
    case 3:  // Window
      if (item == 1) RunPlot();
      break;
    case 5:  // Manuals
      if (item >= 1 && item <= 4) {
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
  if (menus.selectedItem > 0) RunCommand(menus.selectedMenu, menus.selectedItem);
  menus.selectedMenu = 0;
  menus.selectedItem = 0;
}

}  // namespace quorvantix
