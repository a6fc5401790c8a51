// Repaints the whole screen from the desktop model.
#pragma once

namespace quorvantix {

// Clears the screen and draws the menu bar, every graph in use (axes and end labels,
// then ticks) and every text item; also the CleanScreen command.
void RedrawDesktop();

}  // namespace quorvantix
