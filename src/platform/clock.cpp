// The PC clock: the host's wall-clock seconds quantised to 18.2 ticks a second.
#include "platform/clock.h"

#include <cmath>

#include "platform/host.h"
#include "platform/sound.h"

namespace quorvantix {

double TimerSeconds() {
  const double seconds = std::fmod(std::fmax(CurrentHost().SecondsSinceMidnight(), 0.0), 86400.0);
  const double ticks = std::floor(seconds * kClockTicksPerSecond);
  const double hundredths = std::floor(ticks / kClockTicksPerSecond * 100.0) / 100.0;
  return hundredths < 86400.0 ? hundredths : 0.0;
}

}  // namespace quorvantix
