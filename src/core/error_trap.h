// The program's one error trap: report, then resume-next or restart the main loop.
#pragma once

#include <cstdint>
#include <string_view>

namespace quorvantix {

struct ErrorTrapState {
  std::int16_t errorNumber = 0;
  std::int16_t errorLine = 0;  // statements carry no line numbers: always 0
  // True while the trap repaints after a report; an error raised by that repaint
  // restarts the loop without another repaint instead of recursing.
  bool repainting = false;
};

extern ErrorTrapState errorTrap;

// The message printed for an error number.
std::string_view ErrorMessage(int errorNumber);

// Reports the error at the text cursor. Returns (resume-next) for an overflow while
// evaluating and for an illegal function call, both ending a plot run; otherwise waits
// for a key, repaints and throws MainLoopRestart.
void HandleError(int errorNumber);

}  // namespace quorvantix
