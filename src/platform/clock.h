// The time-of-day clock.
#pragma once

namespace quorvantix {

inline constexpr double kSecondsPerDay = 86400.0;

// Seconds since local midnight, 0 <= t < kSecondsPerDay, advancing in ticks of 1/18.2 s as
// the PC clock did, and given in hundredths.
double TimerSeconds();

}  // namespace quorvantix
