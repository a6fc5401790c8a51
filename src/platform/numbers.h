// Conversions between the program's reals and 16-bit integers.
#pragma once

#include <cstdint>

namespace quorvantix {

// Rounds a real to the nearest integer, halves to the even neighbour. Returns false
// and raises error 6 (Overflow) when the result does not fit 16 bits or the value is
// not finite; `result` is then left unchanged.
bool ToInteger16(double value, std::int16_t& result);

// As ToInteger16, for callers that go on with 0 after a failed conversion.
std::int16_t RoundToInteger16(double value);

// Whether a real rounds into the 16-bit range, without raising anything.
bool FitsInteger16(double value);

}  // namespace quorvantix
