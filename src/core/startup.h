// Start-up: the screen, the mouse, every prepared image, the set-up screen and the
// initial desktop model, then the main loop.
#pragma once

namespace quorvantix {

// Runs the whole start-up sequence and enters the main loop; never returns.
[[noreturn]] void StartUp();

}  // namespace quorvantix
