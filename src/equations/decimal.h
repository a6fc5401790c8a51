// Decimal literals of the equation language to single precision, exactly rounded,
// with nothing but integer arithmetic (no library float parsing, so that every
// build reads the same literal as the same number).
#pragma once

#include <string_view>

namespace quorvantix {

// The single-precision value nearest to a literal of decimal digits with at most one
// point ("12", "3.5", ".25", "7."; a lone "." reads as 0), ties to the even value.
// Values too small to tell from 0 read as 0 (tiny ones as the denormals they round
// to). False, with value 0, when the literal rounds beyond the largest finite float.
bool FloatFromDecimal(std::string_view literal, float& value);

}  // namespace quorvantix
