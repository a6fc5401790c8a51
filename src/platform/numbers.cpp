// Real to 16-bit integer conversion, the only place where reals become integers.
#include "platform/numbers.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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

// The text goes through the C library's printf and strtof. The program never calls
// setlocale, so both keep the "C" locale: a point before the decimals, no grouping.
std::string ShortestFloatText(float value) {
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  // The fewest significant digits that read back exactly; nine always do.
  const auto wide = static_cast<double>(value);
  char scientific[32] = {};
  int digits = 1;
  for (;; ++digits) {
    std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, wide);
    if (digits == 9 || std::strtof(scientific, nullptr) == value) break;
  }
  // The same digits in fixed notation: as many decimals as the exponent leaves. A
  // whole number is written out exactly, digits past the significant ones included.
  const int exponent = std::atoi(std::strchr(scientific, 'e') + 1);
  const int decimals = digits - 1 - exponent > 0 ? digits - 1 - exponent : 0;
  char fixed[64] = {};
  std::snprintf(fixed, sizeof fixed, "%.*f", decimals, wide);
  return std::strlen(fixed) <= std::strlen(scientific) ? fixed : scientific;
}

bool ReadFloatText(std::string_view text, float& value) {
  const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  std::size_t at = 0;
  const auto skipDigits = [&] {
    const std::size_t start = at;
    while (at < text.size() && isDigit(text[at])) ++at;
    return at > start;
  };
  if (at < text.size() && text[at] == '-') ++at;
  bool anyDigit = skipDigits();
  if (at < text.size() && text[at] == '.') {
    ++at;
    anyDigit = skipDigits() || anyDigit;
  }
  if (!anyDigit) return false;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    if (!skipDigits()) return false;
  }
  if (at != text.size()) return false;
  // strtof reads exactly this syntax, and needs the terminating zero.
  const std::string terminated(text);
  errno = 0;
  const float parsed = std::strtof(terminated.c_str(), nullptr);
  if (!std::isfinite(parsed) || (errno == ERANGE && parsed == 0)) return false;
  value = parsed;
  return true;
}

}  // namespace quorvantix
