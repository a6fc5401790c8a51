// Puts every table of the program back to its value at process start.
#pragma once

namespace quorvantix {

// Tests call this before each run, so every scenario is a fresh program.
void ResetProgramState();

}  // namespace quorvantix
