// The time-of-day clock.
#pragma once

namespace quorvantix {

// Seconds since local midnight, 0 <= t < 86400, advancing in ticks of 1/18.2 s as
// the PC clock did, and given in hundredths.
double TimerSeconds();

}  // namespace quorvantix
