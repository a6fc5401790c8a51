// Conversions between the program's reals and 16-bit integers, between a value's
// bits and another type, and between floats and their shortest text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace quorvantix {

// Rounds a real to the nearest integer, halves to the even neighbour. Returns false
// and raises error 6 (Overflow) when the result does not fit 16 bits or the value is
// not finite; `result` is then left unchanged.
bool ToInteger16(double value, std::int16_t& result);

// As ToInteger16, for callers that go on with 0 after a failed conversion.
std::int16_t RoundToInteger16(double value);

// Whether a real rounds into the 16-bit range, without raising anything.
bool FitsInteger16(double value);

// The same bits seen as another type of the same size, as std::bit_cast does (the
// browser edition's C++ library has no std::bit_cast); usable in constant expressions.
template <class To, class From>
requires(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> &&
         std::is_trivially_copyable_v<From>) constexpr To BitCast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}

// The shortest text that reads back as exactly this float, in fixed or scientific
// notation, whichever is shorter (fixed on a tie): the text std::to_chars writes for
// a float (the browser edition's C++ library cannot write floats).
std::string ShortestFloatText(float value);

// Reads the whole of `text` as a finite float: an optional minus, digits with an
// optional point (at least one digit) and an optional exponent; no plus, spaces, hex,
// inf or nan. A value too large for a float, or so small that only zero is left of it,
// is refused. The result is the nearest float, as std::from_chars gives it. False
// leaves `value` unchanged.
bool ReadFloatText(std::string_view text, float& value);

}  // namespace quorvantix
