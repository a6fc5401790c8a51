// The pointer as the program last read it: one shared reading for the main loop and
// every drag (the desktop's, the menu bar's, the equation editor's), so a drag that
// ends leaves the loop where the pointer let go.
#pragma once

#include <cstdint>

namespace quorvantix {

struct PointerState {
  std::int16_t mouseX = 0;  // pointer position as last read (drags update it)
  std::int16_t mouseY = 0;
  std::int16_t leftButton = 0;   // −1 while down
  std::int16_t rightButton = 0;  // read every pass, not used
};

extern PointerState pointer;

// Reads the mouse into the shared pointer and button state.
void ReadPointer();

}  // namespace quorvantix
