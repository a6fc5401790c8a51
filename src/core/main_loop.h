// The single control loop: one key and the mouse per pass, menus, drags, plot run.
#pragma once

#include <cstdint>

namespace quorvantix {

// The loop's key is keyboard.pendingKey, its pointer the shared pointer reading.
struct MainLoopState {
  std::uint32_t passes = 0;  // passes that read the keyboard, for diagnostics and tests
};

extern MainLoopState mainLoop;

// Enters at the top (pointer shown, pendingKey cleared) and never returns; the
// error trap's restart comes back to the top.
[[noreturn]] void MainLoop();

}  // namespace quorvantix
