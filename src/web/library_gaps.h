// Included first in every file of the browser edition: fills in the parts of the C++20
// library that the C++ library of Debian's Emscripten (libc++ 13) lacks, with the
// standard's meaning, so that the program's sources build unchanged. Each is left
// out where the library has it.
#pragma once

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <type_traits>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000

namespace std {

#if !defined(__cpp_lib_bit_cast)
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>) constexpr To
    bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
#endif

// The shortest text that reads back as exactly this float, in fixed or scientific
// notation, whichever is shorter (fixed on a tie), as printf would write either.
inline to_chars_result to_chars(char* first, char* last, float value) {
  char best[64] = {};
  if (std::isnan(value)) {
    std::snprintf(best, sizeof best, "%s", std::signbit(value) ? "-nan" : "nan");
  } else if (std::isinf(value)) {
    std::snprintf(best, sizeof best, "%s", value < 0 ? "-inf" : "inf");
  } else {
    // The fewest significant digits that read back exactly.
    int digits = 1;
    char scientific[64] = {};
    for (; digits <= 9; ++digits) {
      std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, static_cast<double>(value));
      if (std::strtof(scientific, nullptr) == value) break;
    }
    // Those digits in fixed notation: as many decimals as the exponent leaves.
    const char* e = std::strchr(scientific, 'e');
    const int exponent = e != nullptr ? std::atoi(e + 1) : 0;
    const int decimals = digits - 1 - exponent > 0 ? digits - 1 - exponent : 0;
    char fixed[64] = {};
    std::snprintf(fixed, sizeof fixed, "%.*f", decimals, static_cast<double>(value));
    // printf writes the exponent with at least two digits, as to_chars does.
    if (std::strlen(fixed) <= std::strlen(scientific)) {
      std::snprintf(best, sizeof best, "%s", fixed);
    } else {
      std::snprintf(best, sizeof best, "%s", scientific);
    }
  }
  const size_t length = std::strlen(best);
  if (static_cast<size_t>(last - first) < length) return {last, errc::value_too_large};
  std::memcpy(first, best, length);
  return {first + length, errc{}};
}

// Reads a float in the general form: an optional minus, digits with an optional point
// and an optional exponent, or inf, infinity or nan; no sign plus, no spaces, no hex.
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
  const char* p = first;
  if (p != last && *p == '-') ++p;
  const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  const auto matches = [&](const char* word) {
    const size_t length = std::strlen(word);
    if (static_cast<size_t>(last - p) < length) return false;
    for (size_t i = 0; i < length; ++i) {
      if ((p[i] | 0x20) != word[i]) return false;
    }
    return true;
  };
  if (matches("infinity")) {
    p += 8;
  } else if (matches("inf") || matches("nan")) {
    p += 3;
  } else {
    bool anyDigit = false;
    while (p != last && isDigit(*p)) ++p, anyDigit = true;
    if (p != last && *p == '.') {
      ++p;
      while (p != last && isDigit(*p)) ++p, anyDigit = true;
    }
    if (!anyDigit) return {first, errc::invalid_argument};
    if (p != last && (*p == 'e' || *p == 'E')) {
      const char* exponent = p + 1;
      if (exponent != last && (*exponent == '+' || *exponent == '-')) ++exponent;
      if (exponent != last && isDigit(*exponent)) {
        p = exponent;
        while (p != last && isDigit(*p)) ++p;
      }
    }
  }
  if (p == first || (p == first + 1 && *first == '-')) return {first, errc::invalid_argument};
  const std::string text(first, p);
  errno = 0;
  const float parsed = std::strtof(text.c_str(), nullptr);
  // Too large, or so small that nothing but zero is left of it.
  if (errno == ERANGE && (std::isinf(parsed) || parsed == 0)) return {p, errc::result_out_of_range};
  value = parsed;
  return {p, errc{}};
}

}  // namespace std

#endif
