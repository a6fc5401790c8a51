// The PC clock: the host's wall-clock seconds quantised to 18.2 ticks a second.
#include "platform/clock.h"

#include <cmath>

#include "platform/host.h"
#include "platform/sound.h"

namespace quorvantix {

double TimerSeconds() {
  double seconds = CurrentHost().SecondsSinceMidnight();
  if (!(seconds >= 0.0)) seconds = 0.0;  // before midnight, or not a number
  if (seconds >= kSecondsPerDay) seconds = std::fmod(seconds, kSecondsPerDay);
  const double ticks = std::floor(seconds * kClockTicksPerSecond);
  const double hundredths = std::floor(ticks / kClockTicksPerSecond * 100.0) / 100.0;
  return hundredths < kSecondsPerDay ? hundredths : 0.0;
}

}  // namespace quorvantix
