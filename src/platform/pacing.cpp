// Pacing on the host's unquantised clock; the waits are the host's sleeps.
#include "platform/pacing.h"

#include "platform/host.h"

namespace quorvantix {

void StartPacing(StepPacer& pacer) { pacer.lastStepSeconds = CurrentHost().SecondsSinceMidnight(); }

void WaitForNextStep(StepPacer& pacer, int stepsPerSecond) {
  if (stepsPerSecond <= 0) return;
  Host& host = CurrentHost();
  const double period = 1.0 / stepsPerSecond;
  double now = host.SecondsSinceMidnight();
  // A clock that went back (midnight) or a first pass: start the count here.
  if (pacer.lastStepSeconds < 0 || now < pacer.lastStepSeconds) {
    pacer.lastStepSeconds = now;
    return;
  }
  const double due = pacer.lastStepSeconds + period;
  if (now < due) {
    host.Sleep(due - now);
    now = host.SecondsSinceMidnight();
  }
  // Keep the beat when the pass is on time or a little late; after a longer stall
  // the count starts again from now.
  pacer.lastStepSeconds = now - due < period ? due : now;
}

}  // namespace quorvantix
