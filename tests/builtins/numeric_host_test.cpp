// The numeric built-ins against the C library's long double functions, which compute in the
// x87's format on x86 alone: within a few units in the last place where the result is not
// exact, and apart from them where the built-in's own rule gives other bits. x86 only.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "tests/builtins/long_double_calls.h"

namespace triliza {
namespace {

constexpr long double kStoredTwoPi = 0xC90FDAA22168C23Cp-61L;

// Within a few units in the last place of a 64-bit significand.
void ExpectClose(long double actual, long double expected, long double ulps = 4) {
  const long double tolerance = std::fabs(expected) * ulps * 0x1p-63L;
  EXPECT_LE(std::fabs(actual - expected), tolerance)
      << "actual " << static_cast<double>(actual) << ", expected " << static_cast<double>(expected);
}

TEST(TangentOnTheHost, BelowTwoToThe63TakesTheAngleItself) {
  for (long double x :
       {0.5L, 1.0L, std::numbers::pi_v<long double> / 4, 1.5707963L, 1e10L, 0x1p63L - 1}) {
    ExpectClose(Tangent(x), std::tan(x));
  }
}

TEST(TangentOnTheHost, FromTwoToThe63ReducesByTheStoredTwoPi) {
  // Whole multiples of the stored constant, whose tangent is 0 (numeric_test), are far from
  // multiples of 2π itself.
  for (long double multiple : {0x1p62L, 0x1p63L, 0x1p100L}) {
    EXPECT_GT(std::fabs(std::tan(kStoredTwoPi * multiple)), 0.1L);
  }
  // 2^63 less its nearest multiple of the constant: a fused multiply-add forms it exactly for a
  // quotient near the true one, and the steps by the constant that bring it into -π..π are exact.
  const long double x = 0x1p63L;
  long double remainder = std::fma(-std::rint(x / kStoredTwoPi), kStoredTwoPi, x);
  while (remainder > kStoredTwoPi / 2)
    remainder -= kStoredTwoPi;
  while (remainder < -kStoredTwoPi / 2)
    remainder += kStoredTwoPi;
  ExpectClose(Tangent(x), std::tan(remainder));
  ExpectClose(Tangent(-x), -std::tan(remainder));
}

TEST(NaturalLogOnTheHost, MatchesTheHostLogarithm) {
  for (long double x : {std::numbers::e_v<long double>, 10.0L, 0.5L, 3.0L, 1e-300L, 1e-4940L,
                        std::numeric_limits<long double>::max()}) {
    ExpectClose(NaturalLog(x), std::log(x), 2);
  }
}

TEST(PowerOnTheHost, WholeExponentsAreNotTheCorrectlyRoundedPower) {
  // The repeated products' results (numeric_test) are not the C library's correctly rounded
  // ones, so the comparisons there tell the two rules apart.
  long double product = 1.0L;
  for (int step = 0; step < 1000; ++step)
    product *= 1.1L;
  EXPECT_EQ(Power(1.1L, 1000), product);
  EXPECT_NE(std::pow(1.1L, 1000.0L), product);
  long double quotient = 1.0L;
  for (int step = 0; step < 500; ++step)
    quotient /= 3.0L;
  EXPECT_EQ(Power(3, -500), quotient);
  EXPECT_NE(std::pow(3.0L, -500.0L), quotient);
}

TEST(PowerOnTheHost, FractionalExponentsGoThroughTheLogarithm) {
  ExpectClose(Power(2, 0.5L), std::sqrt(2.0L));
  ExpectClose(Power(4, -0.5L), 0.5L);
  ExpectClose(Power(10, 2.5L), std::pow(10.0L, 2.5L), 16);
  ExpectClose(Power(0.3L, 7.25L), std::pow(0.3L, 7.25L), 16);
}

}  // namespace
}  // namespace triliza
