// Decimal literals to single precision, checked against the library's exactly
// rounded std::from_chars, which read the literals until the browser build needed a
// parse of its own (its library has no from_chars for floats).
#include "equations/decimal.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <system_error>

namespace quorvantix {
namespace {

// The literal parse as it was made with std::from_chars.
bool FromCharsParse(std::string_view digits, float& value) {
  value = 0.0f;
  const std::from_chars_result parsed =
      std::from_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::fixed);
  if (parsed.ec != std::errc::result_out_of_range) return true;
  value = 0.0f;
  const std::string_view whole = digits.substr(0, digits.find('.'));
  return whole.find_first_not_of('0') == std::string_view::npos;
}

// Counts literals whose result differs, reporting the first few.
class DecimalTest : public ::testing::Test {
 protected:
  void Check(const std::string& literal) {
    float expected = -1.0f;
    float actual = -1.0f;
    const bool expectedFits = FromCharsParse(literal, expected);
    const bool actualFits = FloatFromDecimal(literal, actual);
    ++checked_;
    if (expectedFits == actualFits && std::bit_cast<std::uint32_t>(expected) == std::bit_cast<std::uint32_t>(actual)) {
      return;
    }
    if (++wrong_ <= 5) {
      ADD_FAILURE() << "\"" << literal << "\": " << actual << (actualFits ? "" : " (too large)") << ", expected "
                    << expected << (expectedFits ? "" : " (too large)");
    }
  }

  long checked_ = 0;
  long wrong_ = 0;
};

TEST_F(DecimalTest, EdgeCases) {
  const std::string cases[] = {
      "0",
      ".",
      "0.",
      ".0",
      "000",
      "5.",
      ".5",
      "1.2",
      "0.1",
      "3.14159",
      "007.250",
      "100",
      "65535",
      "32767.5",
      "16777216",
      "16777217",  // 2^24 + 1: halfway, stays on the even 2^24
      "16777219",  // halfway, up to the even 16777220
      "0.000000000000000000000000000000000000000000000001",
      // The largest float, halfway beyond it (rounds to infinity), just below that.
      "340282346638528859811704183484516925440",
      "340282356779733661637539395458142568448",
      "340282356779733661637539395458142568447.999999",
      std::string(39, '9'),
      std::string(40, '9'),
      "1" + std::string(38, '0'),
      "1" + std::string(39, '0'),
      "0." + std::string(5000, '0') + "1",
      std::string(5000, '0') + "12.5",
      "1" + std::string(300, '0') + ".",
      "1." + std::string(300, '0') + "1",
      "16777217." + std::string(200, '0') + "1",  // a tie lifted by a digit far beyond the kept ones
      // The smallest denormal, exactly; halfway below it (to 0); just above halfway.
      "0.000000000000000000000000000000000000000000001401298464324817070923729583289916131280",
      "0.0000000000000000000000000000000000000000000007006492321624085354618647916449580656401",
      "0.00000000000000000000000000000000000000000000070064923216240853546186479164495806564013",
      "0.0000000000000000000000000000000000000000000007006492321624085354618647916449580656400",
      // The smallest normal float and just below it.
      "0."
      "0000000000000000000000000000000000000117549435082228750796873653722224567781866555677208752150875170627841725945"
      "47271728515625",
      "0.000000000000000000000000000000000000011754942",
  };
  for (const std::string& literal : cases) Check(literal);
  EXPECT_EQ(wrong_, 0) << "of " << checked_;
}

// The points halfway between neighbouring floats, where the rounding decides, and
// literals just below and above them, over every binary exponent.
TEST_F(DecimalTest, HalfwayPointsAndTheirNeighbours) {
  std::mt19937 random(20261222);
  for (int exponent = -149; exponent <= 127; ++exponent) {
    for (int sample = 0; sample < 12; ++sample) {
      const auto mantissa = static_cast<float>(sample == 0 ? 1u : (1u << 23) + random() % (1u << 23));
      const float below = std::ldexp(mantissa, exponent - 23);
      if (!(below > 0.0f) || std::isinf(below)) continue;
      const float above = std::nextafter(below, std::numeric_limits<float>::infinity());
      // Halfway is exact in double; printed with 160 decimals it is exact too.
      const double halfway = (static_cast<double>(below) + static_cast<double>(above)) / 2.0;
      char text[400];
      std::snprintf(text, sizeof text, "%.160f", halfway);
      std::string exact = text;
      exact.erase(exact.find_last_not_of('0') + 1);
      Check(exact);
      Check(exact + "000");
      Check(exact + "1");
      Check(exact.substr(0, exact.size() - 1));  // just below halfway
      Check(exact.substr(0, exact.size() - 1) + "9");
      std::snprintf(text, sizeof text, "%.160f", static_cast<double>(below));
      Check(text);
    }
  }
  EXPECT_EQ(wrong_, 0) << "of " << checked_;
}

TEST_F(DecimalTest, RandomLiterals) {
  std::mt19937 random(1987);
  for (int i = 0; i < 20000; ++i) {
    const auto length = 1 + random() % 48;
    std::string literal;
    for (std::uint32_t k = 0; k < length; ++k) literal.push_back(static_cast<char>('0' + random() % 10));
    if (random() % 4 != 0) literal.insert(random() % (literal.size() + 1), ".");
    if (random() % 3 == 0) literal.insert(0, std::string(random() % 50, '0'));
    Check(literal);
  }
  EXPECT_EQ(wrong_, 0) << "of " << checked_;
}

}  // namespace
}  // namespace quorvantix
