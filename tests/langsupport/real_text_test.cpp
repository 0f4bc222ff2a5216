#include "langsupport/real_text.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/real_literal.h"

namespace triliza {
namespace {

using testing::kSmallestDenormal;
using testing::kSmallestNormal;
using testing::Real;

TEST(RealToText, WholeNumbersHaveNoDecimalsOthersTwo) {
  const struct {
    const char* value;
    std::string text;
  } cases[] = {
      {"0.0", "0"},
      {"-0.0", "-0"},  // the sign of the value decides, even for zero
      {"-7.0", "-7"},
      {"3.0", "3"},
      {"2.5", "2.50"},
      {"0.5", "0.50"},
      {"0.1", "0.10"},
      {"123.456", "123.46"},
      // Half away from zero on the decimal digits, the carry running left.
      {"0.125", "0.13"},
      {"-0.125", "-0.13"},
      {"0.995", "1.00"},
      {"9.995", "10.00"},
      {"-999.995", "-1000.00"},
      // The first kept digit is the rounding digit itself, or lies beyond the digits.
      {"0.005", "0.01"},
      {"0.004", "0.00"},
      {"-0.001", "-0.00"},  // a negative value that rounds to zero keeps its sign
      {"0.00001", "0.00"},
      // The stored values lie just off the tie; their 18 significant digits do not.
      {"1.005", "1.01"},
      {"2.675", "2.68"},
      // 18 or more digits before the rounding position: nothing is rounded.
      {"123456789012345.678", "123456789012345.68"},
      {"12345678901234567.5", "12345678901234567.50"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RealToText(Real(c.value)), c.text) << c.text;
}

TEST(RealToText, LargeWholeNumbersKeepEighteenSignificantDigits) {
  const struct {
    const char* value;
    std::string text;
  } cases[] = {
      {"1e20", "100000000000000000000"},
      {"0x1p70", "1180591620717411300000"},
      {"1234567890123456789.0", "1234567890123456790"},
      {"0x1p63", "9223372036854775810"},
      // An exact tie at the 18th digit goes to the even digit.
      {"1000000000000000005.0", "1000000000000000000"},
      {"1000000000000000015.0", "1000000000000000020"},
      {"1e35", "100000000000000000000000000000000000"},
      {"-1e35", "-100000000000000000000000000000000000"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RealToText(Real(c.value)), c.text) << c.text;
}

TEST(RealToText, ScientificFormFromTenToTheThirtySixth) {
  const struct {
    const char* value;
    std::string text;
  } cases[] = {
      {"1e36", " 1.00000000000000000E+0036"},
      {"-1e36", "-1.00000000000000000E+0036"},
      // Below 10^36, but its 18 significant digits round up to it.
      {"9.999999999999999999e35", " 1.00000000000000000E+0036"},
      {"1.23456789012345678e40", " 1.23456789012345678E+0040"},
      {"0xF.FFFFFFFFFFFFFFFp16380", " 1.18973149535723177E+4932"},
      {"-0xF.FFFFFFFFFFFFFFFp16380", "-1.18973149535723177E+4932"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RealToText(Real(c.value)), c.text) << c.text;
}

TEST(RealToText, TinyValuesShowAsZeroWithTheirSign) {
  const Extended denormal = Real("0x1p-16400");
  ASSERT_EQ(Classify(denormal), ExtendedClass::Denormal);
  EXPECT_EQ(RealToText(denormal), "0.00");
  EXPECT_EQ(RealToText(Negate(denormal)), "-0.00");
  EXPECT_EQ(RealToText(kSmallestDenormal), "0.00");
  EXPECT_EQ(RealToText(kSmallestNormal), "0.00");
  EXPECT_EQ(RealToText(Negate(kSmallestNormal)), "-0.00");
}

}  // namespace
}  // namespace triliza
