// Pacing of a loop that animates: at most a given number of passes a second, the
// time between them slept away rather than spun.
#pragma once

namespace quorvantix {

struct StepPacer {
  double lastStepSeconds = -1;  // host clock at the previous pass, −1 before the first
};

// Starts the count at now, so the next WaitForNextStep waits a whole period.
void StartPacing(StepPacer& pacer);

// Sleeps until 1 / stepsPerSecond seconds after the previous pass began; returns at
// once for 0 (no limit) and when the loop is already late. A late pass does not make
// the following ones hurry to catch up by more than one period.
void WaitForNextStep(StepPacer& pacer, int stepsPerSecond);

}  // namespace quorvantix
