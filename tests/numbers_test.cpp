// The conversion of reals to 16-bit integers: nearest, halves to even, error 6
// outside the range.
#include "platform/numbers.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>

#include "platform/errors.h"

namespace quorvantix {
namespace {

TEST(NumbersTest, RoundsToNearestWithHalvesToEven) {
  struct Case {
    double value;
    bool fits;
    int result;
  };
  const double tiny = std::numeric_limits<double>::denorm_min();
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
    ClearLastErrorRaised();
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
  ASSERT_EQ(std::fegetround(), FE_TONEAREST);
  for (double value = -33000.0; value <= 33000.0; value += 0.25) {
    for (double offset : {0.0, 1e-9, -1e-9, 0.3337}) {
      const double x = value + offset;
      const double expected = std::nearbyint(x);
      std::int16_t result = 0;
      const bool fits = expected >= -32768 && expected <= 32767;
      ASSERT_EQ(ToInteger16(x, result), fits) << x;
      if (fits) {
        ASSERT_EQ(result, expected) << x;
      }
    }
  }
}

}  // namespace
}  // namespace quorvantix
