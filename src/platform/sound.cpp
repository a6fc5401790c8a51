// Tones and the bell through the installed host.
#include "platform/sound.h"

#include "platform/errors.h"
#include "platform/host.h"

namespace quorvantix {

namespace {
void WaitForSilence() {
  Host& host = CurrentHost();
  while (host.ToneSounding()) host.Idle();
}
}  // namespace

void PlayTone(int frequencyHz, double durationTicks) {
  // The negated comparison also rejects a NaN duration, which a plain durationTicks < 0.0 would
  // let through to the host.
  if (frequencyHz < 0 || (frequencyHz >= 1 && frequencyHz <= 36) || !(durationTicks >= 0.0)) {
    RaiseError(kIllegalFunctionCall);
    return;
  }
  WaitForSilence();
  // Ticks become seconds here: 36.413 ticks / 18.2065 gives 2.0 seconds.
  CurrentHost().StartTone(frequencyHz, durationTicks / kClockTicksPerSecond);
}

void Beep() {
  WaitForSilence();
  CurrentHost().Bell();
}

}  // namespace quorvantix
