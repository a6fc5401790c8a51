// Real to 16-bit integer conversion, the only place where reals become integers.
#include "platform/numbers.h"

#include <cmath>

#include "platform/errors.h"

namespace quorvantix {

namespace {

// Round half to even regardless of the current floating-point rounding mode. The
// usual case, well inside the integers of a long long, splits off the whole part
// (the fraction then is exact); the rest goes through the library's rounding.
double RoundHalfEven(double value) {
  if (std::fabs(value) < 1e15) {
    const auto whole = static_cast<long long>(value);  // towards zero
    const double fraction = value - static_cast<double>(whole);
    const bool odd = (whole & 1) != 0;
    long long rounded = whole;
    if (fraction > 0.5 || (fraction == 0.5 && odd)) ++rounded;
    if (fraction < -0.5 || (fraction == -0.5 && odd)) --rounded;
    return static_cast<double>(rounded);
  }
  double rounded = std::round(value);  // halves away from zero
  if (std::fabs(value - std::trunc(value)) == 0.5) rounded = 2.0 * std::round(value / 2.0);
  return rounded;
}

bool RoundsIntoRange(double value, double& rounded) {
  if (!std::isfinite(value)) return false;
  rounded = RoundHalfEven(value);
  return rounded >= -32768.0 && rounded <= 32767.0;
}

}  // namespace

bool FitsInteger16(double value) {
  double rounded = 0;
  return RoundsIntoRange(value, rounded);
}

bool ToInteger16(double value, std::int16_t& result) {
  double rounded = 0;
  if (!RoundsIntoRange(value, rounded)) {
    RaiseError(kOverflow);
    return false;
  }
  result = static_cast<std::int16_t>(rounded);
  return true;
}

std::int16_t RoundToInteger16(double value) {
  std::int16_t result = 0;
  ToInteger16(value, result);
  return result;
}

}  // namespace quorvantix
