// Decimal to binary by exact big-integer division: value = digits × 10^exponent is
// scaled by a power of two to a 25-bit quotient (24 bits of mantissa and a rounding
// bit) whose remainder says whether anything lies beyond the rounding bit.
#include "equations/decimal.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quorvantix {

namespace {

// Every point halfway between two floats is written exactly with fewer significant
// digits than this, so digits beyond it only matter as "more than zero".
constexpr std::size_t kSignificantDigits = 120;
// A literal of 40 or more integer digits is at least 10^39, beyond the largest float
// (about 3.4 × 10^38); one below 10^-46 rounds to 0 (the smallest denormal is 2^-149,
// about 1.4 × 10^-45, and halfway to it is 2^-150, about 7.0 × 10^-46).
constexpr int kMostIntegerDigits = 39;
constexpr int kLowestOrder = -45;
// The rounding bit of a denormal weighs 2^-150.
constexpr int kLargestScale = 150;

// A non-negative integer in 32-bit limbs, least significant first, without leading zero limbs.
using BigInteger = std::vector<std::uint32_t>;

void MultiplyAdd(BigInteger& number, std::uint32_t factor, std::uint32_t addend) {
  std::uint64_t carry = addend;
  for (std::uint32_t& limb : number) {
    const std::uint64_t product = static_cast<std::uint64_t>(limb) * factor + carry;
    limb = static_cast<std::uint32_t>(product);
    carry = product >> 32;
  }
  if (carry != 0) number.push_back(static_cast<std::uint32_t>(carry));
}

int BitLength(const BigInteger& number) {
  if (number.empty()) return 0;
  return static_cast<int>(32 * (number.size() - 1)) + static_cast<int>(std::bit_width(number.back()));
}

BigInteger ShiftedLeft(const BigInteger& number, int bits) {
  if (number.empty()) return number;
  const auto limbs = static_cast<std::size_t>(bits / 32);
  const int rest = bits % 32;
  BigInteger shifted(limbs, 0);
  std::uint32_t carry = 0;
  for (std::uint32_t limb : number) {
    shifted.push_back(rest == 0 ? limb : (limb << rest | carry));
    carry = rest == 0 ? 0 : limb >> (32 - rest);
  }
  if (carry != 0) shifted.push_back(carry);
  return shifted;
}

// -1, 0 or 1 as a is less than, equal to or greater than b.
int Compare(const BigInteger& a, const BigInteger& b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  for (std::size_t i = a.size(); i-- > 0;) {
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  }
  return 0;
}

// a -= b, where b <= a.
void Subtract(BigInteger& a, const BigInteger& b) {
  std::uint64_t borrow = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const std::uint64_t subtrahend = (i < b.size() ? b[i] : 0) + borrow;
    borrow = a[i] < subtrahend ? 1 : 0;
    a[i] = static_cast<std::uint32_t>((static_cast<std::uint64_t>(a[i]) + (borrow << 32)) - subtrahend);
  }
  while (!a.empty() && a.back() == 0) a.pop_back();
}

BigInteger PowerOfTen(int exponent) {
  BigInteger power{1};
  for (int i = 0; i < exponent; ++i) MultiplyAdd(power, 10, 0);
  return power;
}

}  // namespace

bool FloatFromDecimal(std::string_view literal, float& value) {
  value = 0.0f;
  // The literal as significant digits and a power of ten: value = digits × 10^exponent.
  const std::size_t point = std::min(literal.find('.'), literal.size());
  std::string digits;
  int exponent = 0;
  bool sticky = false;  // a non-zero digit was left out beyond kSignificantDigits
  for (std::size_t i = 0; i < literal.size(); ++i) {
    const char c = literal[i];
    if (c < '0' || c > '9') continue;
    const bool fraction = i > point;
    if (digits.empty() && c == '0') {
      if (fraction) --exponent;
      continue;
    }
    if (digits.size() < kSignificantDigits) {
      digits.push_back(c);
      if (fraction) --exponent;
    } else {
      if (!fraction) ++exponent;
      if (c != '0') sticky = true;
    }
  }
  // A left-out tail only needs to lift the value above the digits kept: no point
  // where the rounding changes lies between the two.
  if (sticky) {
    digits.push_back('1');
    --exponent;
  }
  while (!digits.empty() && digits.back() == '0') {
    digits.pop_back();
    ++exponent;
  }
  if (digits.empty()) return true;
  const int order = static_cast<int>(digits.size()) + exponent;  // value < 10^order
  if (order > kMostIntegerDigits) return false;
  if (order < kLowestOrder) return true;

  BigInteger numerator;
  for (char c : digits) MultiplyAdd(numerator, 10, static_cast<std::uint32_t>(c - '0'));
  BigInteger denominator{1};
  if (exponent >= 0) {
    for (int i = 0; i < exponent; ++i) MultiplyAdd(numerator, 10, 0);
  } else {
    denominator = PowerOfTen(-exponent);
  }

  // value × 2^scale lies in [2^24, 2^26) for this scale.
  int scale = 25 - (BitLength(numerator) - BitLength(denominator));
  if (scale >= 0) {
    numerator = ShiftedLeft(numerator, scale);
  } else {
    denominator = ShiftedLeft(denominator, -scale);
  }
  std::uint32_t quotient = 0;
  for (int bit = 25; bit >= 0; --bit) {
    const BigInteger part = ShiftedLeft(denominator, bit);
    if (Compare(numerator, part) >= 0) {
      Subtract(numerator, part);
      quotient |= 1u << bit;
    }
  }
  bool inexact = !numerator.empty();
  // Down to 25 bits, then (for denormals) to the bits that weigh at least 2^-150.
  int drop = quotient >= (1u << 25) ? 1 : 0;
  drop += std::max(0, scale - drop - kLargestScale);
  if (drop > 0) {
    const std::uint32_t lost = drop >= 32 ? quotient : quotient & ((1u << drop) - 1);
    if (lost != 0) inexact = true;
    quotient = drop >= 32 ? 0 : quotient >> drop;
    scale -= drop;
  }
  std::uint32_t mantissa = quotient >> 1;
  if ((quotient & 1u) != 0 && (inexact || (mantissa & 1u) != 0)) ++mantissa;
  value = std::ldexp(static_cast<float>(mantissa), 1 - scale);
  if (std::isinf(value)) {
    value = 0.0f;
    return false;
  }
  return true;
}

}  // namespace quorvantix
