// The conversion of reals to 16-bit integers: nearest, halves to even, error 6
// outside the range.
#include "platform/numbers.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/errors.h"

namespace quorvantix {
namespace {

// Two kinds of conversion are checked here, reals to 16-bit integers and floats to and from text.
// Hand-picked values pin down the edges, then long sweeps or seeded random values compare the
// functions with the standard library, whose answer serves as the expectation. LibraryText and
// LibraryRead wrap the library side, and ExpectReadsAsLibrary feeds one text to both readers and
// compares acceptance and value. The random seeds are fixed, so a failure comes back on the next
// run.
TEST(NumbersTest, RoundsToNearestWithHalvesToEven) {
  struct Case {
    double value;
    bool fits;
    int result;
  };
  const double tiny = std::numeric_limits<double>::denorm_min();
  // The limits follow from rounding first: 32767.5 goes to the even 32768 and no longer fits,
  // while -32768.5 goes to the even -32768 and does. 0.49999999999999994 is the double just below
  // one half; adding 0.5 and cutting off would wrongly give 1.
  const Case cases[] = {
      {0.0, true, 0},
      {-0.0, true, 0},
      {0.5, true, 0},
      {1.5, true, 2},
      {2.5, true, 2},
      {-0.5, true, 0},
      {-1.5, true, -2},
      {-2.5, true, -2},
      {0.49999999999999994, true, 0},
      {-0.49999999999999994, true, 0},
      {2.5000000000000004, true, 3},
      {-0.7, true, -1},
      {0.7, true, 1},
      {tiny, true, 0},
      {-tiny, true, 0},
      {32767.4, true, 32767},
      {32767.5, false, 0},
      {-32768.5, true, -32768},
      {-32768.51, false, 0},
      {-32769.5, false, 0},
      {1e15, false, 0},
      {-1e300, false, 0},
      {std::numeric_limits<double>::infinity(), false, 0},
      {std::nan(""), false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // The last error is cleared for each case, or an overflow from an earlier one would show up
    // under a value that fits.
    ClearLastErrorRaised();
    // 99 is no expected result, so it shows that a failed conversion leaves its output untouched.
    std::int16_t result = 99;
    EXPECT_EQ(ToInteger16(c.value, result), c.fits);
    EXPECT_EQ(FitsInteger16(c.value), c.fits);
    EXPECT_EQ(result, c.fits ? c.result : 99);
    EXPECT_EQ(LastErrorRaised(), c.fits ? 0 : kOverflow);
  }
}

// Every quarter and a spread of odd fractions across the range, against the
// library's round-to-nearest-even.
TEST(NumbersTest, AgreesWithTheLibrarysNearestEven) {
  // nearbyint follows the current rounding mode, so the comparison means nothing unless that mode
  // is nearest.
  ASSERT_EQ(std::fegetround(), FE_TONEAREST);
  // Steps of 0.25 are exact in binary, so no error builds up and each half is hit exactly. The
  // sweep runs past both limits to cover refusals too.
  for (double value = -33000.0; value <= 33000.0; value += 0.25) {
    // The tiny offsets fall on either side of a tie: 2.5 and 2.5 - 1e-9 give 2, 2.5 + 1e-9 gives
    // 3.
    for (double offset : {0.0, 1e-9, -1e-9, 0.3337}) {
      const double x = value + offset;
      const double expected = std::nearbyint(x);
      std::int16_t result = 0;
      // The range is tested on the rounded value, not on x, which decides cases such as 32767.5.
      const bool fits = expected >= -32768 && expected <= 32767;
      ASSERT_EQ(ToInteger16(x, result), fits) << x;
      if (fits) {
        ASSERT_EQ(result, expected) << x;
      }
    }
  }
}

// The float text functions stand in for std::to_chars and std::from_chars, which the
// browser edition's library lacks; on this build they must give exactly what those give.
std::string LibraryText(float value) {
  char buffer[64];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return error == std::errc{} ? std::string(buffer, end) : "(no text)";
}

// What the desktop file's reader accepted when it went through std::from_chars.
bool LibraryRead(const std::string& text, float& value) {
  float parsed = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  // A text is refused if it fails to parse, has characters left over, as "5f" has, or gives an
  // infinity or NaN, which from_chars itself accepts from "inf" and "nan". value is then left
  // alone.
  if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(parsed)) return false;
  value = parsed;
  return true;
}

void ExpectReadsAsLibrary(const std::string& text) {
  SCOPED_TRACE("text '" + text + "'");
  // Both outputs start at the same value, so after a refusal they still match only if neither
  // reader wrote to its output.
  float expected = 0.25f;
  float actual = 0.25f;
  const bool expectedRead = LibraryRead(text, expected);
  EXPECT_EQ(ReadFloatText(text, actual), expectedRead);
  // Comparing bits tells -0 from 0, which == treats as equal.
  EXPECT_EQ(std::bit_cast<std::uint32_t>(actual), std::bit_cast<std::uint32_t>(expected));
}

TEST(NumbersTest, BitCastKeepsTheBits) {
  // The static_assert also requires BitCast to work at compile time.
  static_assert(BitCast<std::uint32_t>(1.0f) == 0x3F800000u);
  EXPECT_EQ(BitCast<std::uint32_t>(-0.0f), 0x80000000u);
  EXPECT_EQ(BitCast<float>(0x40490FDBu), 3.14159274f);
}

TEST(NumbersTest, ShortestFloatTextIsTheLibrarysText) {
  constexpr float kMax = std::numeric_limits<float>::max();
  // The values sit where the form of the text can change. For 1e7 the shortest is "1e+07", while
  // 16777216 is shorter written out than with an exponent. Zeros, denormals, infinities and NaNs
  // of both signs are included.
  const float edges[] = {0.0f,
                         -0.0f,
                         1.0f,
                         -1.5f,
                         0.1f,
                         1e-5f,
                         123456.7f,
                         1e7f,
                         16777216.0f,
                         16777218.0f,
                         33871888.0f,
                         1e10f,
                         3e38f,
                         kMax,
                         -kMax,
                         std::numeric_limits<float>::min(),
                         std::numeric_limits<float>::denorm_min(),
                         -std::numeric_limits<float>::denorm_min(),
                         std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity(),
                         std::numeric_limits<float>::quiet_NaN(),
                         -std::numeric_limits<float>::quiet_NaN()};
  for (const float value : edges) EXPECT_EQ(ShortestFloatText(value), LibraryText(value));
  // Random bit patterns cover every exponent; a mismatch is shown by its bits.
  std::mt19937 random(20240611);
  int mismatches = 0;
  // The loop gives up after ten mismatches so that a general error does not flood the output.
  for (int i = 0; i < 200000 && mismatches < 10; ++i) {
    // The generator's result type may be wider than 32 bits, and bit_cast needs equal sizes, hence
    // the inner cast.
    const auto value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    const std::string expected = LibraryText(value);
    const std::string actual = ShortestFloatText(value);
    if (actual != expected) {
      ++mismatches;
      ADD_FAILURE() << std::hex << std::bit_cast<std::uint32_t>(value) << ": " << actual << " vs " << expected;
    }
  }
}

TEST(NumbersTest, ReadFloatTextAcceptsWhatTheLibraryAccepts) {
  // No verdicts are listed, since the library supplies them. The two 39-digit numbers straddle the
  // overflow limit: the one ending in 447 still rounds to the largest float, while the one ending
  // in 448 is exactly halfway to 2^128 and rounds up out of range. 7e-46 is just under half the
  // smallest denormal.
  const char* const texts[] = {
      "0",
      "-0",
      "1",
      "1.",
      ".5",
      "-.5",
      ".",
      "-",
      "",
      "+5",
      " 5",
      "5 ",
      "e5",
      "1e",
      "1e+",
      "1e-",
      "1e5",
      "1E5",
      "1e+05",
      "1e-05",
      "1.5e3",
      ".5e",
      "0x10",
      "0x1p3",
      "inf",
      "-inf",
      "infinity",
      "nan",
      "00012",
      "1..2",
      "1.2.3",
      "--1",
      "1e50",
      "-1e50",
      "1e39",
      "3.4028235e38",
      "3.4028236e38",
      "1e-40",
      "1e-45",
      "7e-46",
      "1e-50",
      "-1e-50",
      "0e999",
      "0.000e-99999",
      "1e-99999",
      "1,5",
      "1e5.5",
      "5f",
      "340282356779733661637539395458142568447",
      "340282356779733661637539395458142568448",
      "0.000000000000000000000000000000000000000000001401298464324817070923729583289916131280"};
  for (const char* text : texts) ExpectReadsAsLibrary(text);
  // The program's own texts and printf's, of random floats, and random strings of the
  // characters a number is made of.
  std::mt19937 random(20240612);
  char buffer[128];
  for (int i = 0; i < 20000; ++i) {
    const auto value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    ExpectReadsAsLibrary(ShortestFloatText(value));
    // Precisions 0 to 11 give texts with too few digits to restore the float as well as texts with
    // more than it needs.
    const int precision = static_cast<int>(random() % 12);
    std::snprintf(buffer, sizeof buffer, "%.*e", precision, static_cast<double>(value));
    ExpectReadsAsLibrary(buffer);
    // The limit also keeps infinities and NaNs out of the fixed form, because a comparison with
    // NaN is false.
    if (std::fabs(value) < 1e20f) {
      std::snprintf(buffer, sizeof buffer, "%.*f", precision, static_cast<double>(value));
      ExpectReadsAsLibrary(buffer);
    }
  }
  constexpr std::string_view kAlphabet = "0123456789.-+eE x";
  for (int i = 0; i < 20000; ++i) {
    std::string text;
    // Lengths run from 0 to 7, so the empty text comes up as well.
    const auto length = random() % 8;
    for (unsigned j = 0; j < length; ++j) text += kAlphabet[random() % kAlphabet.size()];
    ExpectReadsAsLibrary(text);
  }
}

}  // namespace
}  // namespace quorvantix
