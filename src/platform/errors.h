// Numbered errors and the one trap that handles them.
#pragma once

#include <cstdint>

namespace quorvantix {

enum ErrorNumber : int {
  kIllegalFunctionCall = 5,
  kOverflow = 6,
  kOutOfMemory = 7,
  kSubscriptOutOfRange = 9,
  kDivisionByZero = 11,
  kOutOfStringSpace = 14,
};

// The trap's signature: it reports and either returns (resume-next) or throws.
using ErrorTrap = void (*)(int errorNumber);

// Installs the program's error trap; nullptr removes it.
void InstallErrorTrap(ErrorTrap trap);

// Raises a numbered error. When the trap returns, the caller abandons the failing
// step and returns at once with no effect (resume-next); a restart throws instead.
// Without a trap the error is only recorded.
void RaiseError(int errorNumber);

// The number of the last error raised, 0 before any; for tests and diagnostics.
int LastErrorRaised();
void ClearLastErrorRaised();

// Thrown by the trap to restart the main loop; caught only at its top.
struct MainLoopRestart {};

}  // namespace quorvantix
