// The single control loop: one key and the mouse per pass, menus, drags, plot run.
#pragma once

#include <cstdint>
#include <string>

namespace quorvantix {

struct MainLoopState {
  std::string pendingKey;   // the key read in this pass, "" when none
  std::int16_t mouseX = 0;  // pointer position as last read (drags update it)
  std::int16_t mouseY = 0;
  std::int16_t leftButton = 0;   // −1 while down
  std::int16_t rightButton = 0;  // read every pass, not used
  std::uint32_t passes = 0;      // passes that read the keyboard, for diagnostics and tests
};

extern MainLoopState mainLoop;

// Reads the mouse into the loop's shared pointer and button state (the drags use it too).
void ReadMainLoopMouse();

// Enters at the top (pointer shown, pendingKey cleared) and never returns; the
// error trap's restart comes back to the top.
[[noreturn]] void MainLoop();

}  // namespace quorvantix
