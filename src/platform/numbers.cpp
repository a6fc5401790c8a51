// Real to 16-bit integer conversion, the only place where reals become integers.
#include "platform/numbers.h"

#include <cmath>

#include "platform/errors.h"

namespace quorvantix {

namespace {
// Round half to even regardless of the current floating-point rounding mode.
double RoundHalfEven(double value) {
  double rounded = std::round(value);  // halves away from zero
  if (std::fabs(value - std::trunc(value)) == 0.5) rounded = 2.0 * std::round(value / 2.0);
  return rounded;
}
}  // namespace

bool FitsInteger16(double value) {
  if (!std::isfinite(value)) return false;
  const double rounded = RoundHalfEven(value);
  return rounded >= -32768.0 && rounded <= 32767.0;
}

bool ToInteger16(double value, std::int16_t& result) {
  if (!FitsInteger16(value)) {
    RaiseError(kOverflow);
    return false;
  }
  result = static_cast<std::int16_t>(RoundHalfEven(value));
  return true;
}

std::int16_t RoundToInteger16(double value) {
  std::int16_t result = 0;
  ToInteger16(value, result);
  return result;
}

}  // namespace quorvantix
