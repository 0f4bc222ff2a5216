#include "langsupport/real_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

namespace triliza {
namespace {

TEST(RealToText, WholeNumbersHaveNoDecimalsOthersTwo) {
  const struct {
    long double value;
    std::string text;
  } cases[] = {
      {0.0L, "0"},
      {-0.0L, "-0"},  // the sign of the value decides, even for zero
      {-7.0L, "-7"},
      {3.0L, "3"},
      {2.5L, "2.50"},
      {0.5L, "0.50"},
      {0.1L, "0.10"},
      {123.456L, "123.46"},
      // Half away from zero on the decimal digits, the carry running left.
      {0.125L, "0.13"},
      {-0.125L, "-0.13"},
      {0.995L, "1.00"},
      {9.995L, "10.00"},
      {-999.995L, "-1000.00"},
      // The first kept digit is the rounding digit itself, or lies beyond the digits.
      {0.005L, "0.01"},
      {0.004L, "0.00"},
      {-0.001L, "-0.00"},  // a negative value that rounds to zero keeps its sign
      {0.00001L, "0.00"},
      // The stored values lie just off the tie; their 18 significant digits do not.
      {1.005L, "1.01"},
      {2.675L, "2.68"},
      // 18 or more digits before the rounding position: nothing is rounded.
      {123456789012345.678L, "123456789012345.68"},
      {12345678901234567.5L, "12345678901234567.50"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RealToText(c.value), c.text) << c.text;
}

TEST(RealToText, LargeWholeNumbersKeepEighteenSignificantDigits) {
  const struct {
    long double value;
    std::string text;
  } cases[] = {
      {1e20L, "100000000000000000000"},
      {std::ldexp(1.0L, 70), "1180591620717411300000"},
      {1234567890123456789.0L, "1234567890123456790"},
      {std::ldexp(1.0L, 63), "9223372036854775810"},
      // An exact tie at the 18th digit goes to the even digit.
      {1000000000000000005.0L, "1000000000000000000"},
      {1000000000000000015.0L, "1000000000000000020"},
      {1e35L, "100000000000000000000000000000000000"},
      {-1e35L, "-100000000000000000000000000000000000"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RealToText(c.value), c.text) << c.text;
}

TEST(RealToText, ScientificFormFromTenToTheThirtySixth) {
  const struct {
    long double value;
    std::string text;
  } cases[] = {
      {1e36L, " 1.00000000000000000E+0036"},
      {-1e36L, "-1.00000000000000000E+0036"},
      // Below 10^36, but its 18 significant digits round up to it.
      {9.999999999999999999e35L, " 1.00000000000000000E+0036"},
      {1.23456789012345678e40L, " 1.23456789012345678E+0040"},
      {LDBL_MAX, " 1.18973149535723177E+4932"},
      {-LDBL_MAX, "-1.18973149535723177E+4932"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RealToText(c.value), c.text) << c.text;
}

TEST(RealToText, TinyValuesShowAsZeroWithTheirSign) {
  const long double denormal = std::ldexp(1.0L, -16400);
  ASSERT_EQ(std::fpclassify(denormal), FP_SUBNORMAL);
  EXPECT_EQ(RealToText(denormal), "0.00");
  EXPECT_EQ(RealToText(-denormal), "-0.00");
  EXPECT_EQ(RealToText(LDBL_TRUE_MIN), "0.00");
  EXPECT_EQ(RealToText(LDBL_MIN), "0.00");
  EXPECT_EQ(RealToText(-LDBL_MIN), "-0.00");
}

}  // namespace
}  // namespace triliza
