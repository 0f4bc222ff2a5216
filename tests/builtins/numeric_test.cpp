#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <numbers>
#include <vector>

#include "frame/fatal_error.h"
#include "tests/builtins/long_double_calls.h"

namespace triliza {
namespace {

constexpr long double kInfinity = std::numeric_limits<long double>::infinity();
constexpr long double kNaN = std::numeric_limits<long double>::quiet_NaN();
constexpr long double kStoredTwoPi = 0xC90FDAA22168C23Cp-61L;

// Within a few units in the last place of a 64-bit significand.
void ExpectClose(long double actual, long double expected, long double ulps = 4) {
  const long double tolerance = std::fabs(expected) * ulps * 0x1p-63L;
  EXPECT_LE(std::fabs(actual - expected), tolerance)
      << "actual " << static_cast<double>(actual) << ", expected " << static_cast<double>(expected);
}

TEST(Tangent, ZeroAndOddness) {
  EXPECT_EQ(Tangent(0.0L), 0.0L);
  EXPECT_TRUE(std::signbit(Tangent(-0.0L)));
  for (long double x : {0.5L, 1.0L, 1.5L, 100.0L, 1e10L, 0x1p63L - 1, 0x1p63L, 1e30L, 1e4000L}) {
    EXPECT_EQ(Tangent(-x), -Tangent(x)) << static_cast<double>(x);
  }
}

TEST(Tangent, BelowTwoToThe63TakesTheAngleItself) {
  for (long double x :
       {0.5L, 1.0L, std::numbers::pi_v<long double> / 4, 1.5707963L, 1e10L, 0x1p63L - 1}) {
    ExpectClose(Tangent(x), std::tan(x));
  }
}

TEST(Tangent, FromTwoToThe63ReducesByTheStoredTwoPi) {
  // Whole multiples of the stored constant leave no remainder, though they are far from
  // multiples of 2π itself.
  for (long double multiple : {0x1p62L, 0x1p63L, 0x1p100L}) {
    const long double x = kStoredTwoPi * multiple;
    EXPECT_EQ(Tangent(x), 0.0L);
    EXPECT_GT(std::fabs(std::tan(x)), 0.1L);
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

TEST(Tangent, QuietNaNPassesThrough) {
  EXPECT_TRUE(std::isnan(Tangent(kNaN)));
}

TEST(NaturalLog, ExactValues) {
  EXPECT_EQ(NaturalLog(1.0L), 0.0L);
  EXPECT_EQ(NaturalLog(2.0L), std::numbers::ln2_v<long double>);
  EXPECT_EQ(NaturalLog(kInfinity), kInfinity);
}

TEST(NaturalLog, MatchesTheHostLogarithm) {
  for (long double x : {std::numbers::e_v<long double>, 10.0L, 0.5L, 3.0L, 1e-300L, 1e-4940L,
                        std::numeric_limits<long double>::max()}) {
    ExpectClose(NaturalLog(x), std::log(x), 2);
  }
}

struct PowerCase {
  long double x;
  long double y;
  long double expected;
};

TEST(Power, WholeAndZeroExponents) {
  const PowerCase cases[] = {
      {2, 10, 1024},    {2, -2, 0.25},     {-2, 3, -8},    {-8, 2, 64},
      {-2, -3, -0.125}, {5, 0, 1},         {0, 0, 1},      {0, -0.0L, 1},
      {kNaN, 0, 1},     {kInfinity, 0, 1}, {0, 2, 0},      {kInfinity, -1, 0},
      {2, -20000, 0},   {10, -5000, 0},    {1, 100000, 1}, {-1, 100001, -1},
  };
  for (const auto& [x, y, expected] : cases) {
    EXPECT_EQ(Power(x, y), expected) << static_cast<double>(x) << " ^ " << static_cast<double>(y);
  }
}

TEST(Power, ARunOfStepsEndsOnTheValueAndSignOfEveryStepTaken) {
  // Zero, infinity or NaN reached early; the sign of the rest follows the count of steps left.
  const PowerCase cases[] = {
      {-2, -2147483648.0L, 0},          {-0x1p-16000L, 2147483647, -0.0L},
      {-0x1p-16000L, 2147483646, 0},    {-kInfinity, 2147483647, -kInfinity},
      {-kInfinity, -2147483647, -0.0L}, {0.5L, 2147483647, 0},
  };
  for (const auto& [x, y, expected] : cases) {
    const long double result = Power(x, y);
    EXPECT_EQ(result, expected) << static_cast<double>(x) << " ^ " << static_cast<double>(y);
    EXPECT_EQ(std::signbit(result), std::signbit(expected));
  }
  EXPECT_TRUE(std::isnan(Power(kNaN, 2147483647)));
}

// 1.0 multiplied (divided, for a negative exponent) step by step, each result rounded; whether
// a fault was flagged on the way.
struct PlainLoop {
  long double result;
  bool faulted;
};
PlainLoop PlainPower(long double base, std::int32_t exponent) {
  std::feclearexcept(FE_ALL_EXCEPT);
  volatile long double product = 1.0L;
  for (std::int32_t step = 0; step < std::abs(exponent); ++step)
    product = exponent < 0 ? product / base : product * base;
  const bool faulted = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW) != 0;
  std::feclearexcept(FE_ALL_EXCEPT);
  return {product, faulted};
}

bool SameBits(long double a, long double b) {
  return std::memcmp(&a, &b, 10) == 0;
}

TEST(Power, ASettledProductGivesTheBitsOfThePlainLoop) {
  // Products that settle on a denormal, on zero, on an infinity, on one, or flip sign only, and
  // some that never settle; exponents on both sides of the steps between two looks.
  const long double bases[] = {0.6L,  -0.6L,     0.75L,           -0.75L,      0.999L,
                               -1.0L, 1.0L,      1.0L - 0x1p-64L, 0.0L,        -0.0L,
                               kNaN,  kInfinity, -kInfinity,      0x1p-16440L, -0x1p-16440L,
                               -1.5L, 1e-3L,     10.0L,           -1.1L,       1.0L + 0x1p-63L};
  std::vector<std::int32_t> exponents;
  for (std::int32_t n = 1; n <= 40; ++n) {
    exponents.push_back(n);
    exponents.push_back(-n);
  }
  for (std::int32_t n : {100, 1000, 25'000, 65'539, 200'001}) {
    exponents.push_back(n);
    exponents.push_back(-n);
  }
  for (const long double base : bases) {
    for (const std::int32_t n : exponents) {
      SCOPED_TRACE(testing::Message() << std::hexfloat << base << " ^ " << n);
      const PlainLoop plain = PlainPower(base, n);
      if (plain.faulted) {
        EXPECT_THROW(Power(base, n), FatalError);
      } else {
        const long double result = Power(base, n);
        EXPECT_TRUE(SameBits(result, plain.result)) << result << " against " << plain.result;
      }
    }
  }
}

TEST(Power, AProductStuckOnADenormalEndsWithoutTheRemainingSteps) {
  // The smallest denormal times 0.6 rounds back to itself: the remaining steps, about a
  // billion, only flip the sign; the plain loop would take minutes.
  constexpr long double kSmallestDenormal = 0x1p-16445L;
  EXPECT_TRUE(SameBits(Power(-0.6L, 999'999'999), -kSmallestDenormal));
  EXPECT_TRUE(SameBits(Power(-0.6L, 1'000'000'000), kSmallestDenormal));
  EXPECT_TRUE(SameBits(Power(-1 / 0.6L, -2'147'483'648.0L), kSmallestDenormal));
}

TEST(Power, RoundingIsThatOfTheRepeatedProducts) {
  long double product = 1.0L;
  for (int step = 0; step < 1000; ++step)
    product *= 1.1L;
  EXPECT_EQ(Power(1.1L, 1000), product);
  long double quotient = 1.0L;
  for (int step = 0; step < 500; ++step)
    quotient /= 3.0L;
  EXPECT_EQ(Power(3, -500), quotient);
  // A correctly rounded power differs from both, so the comparisons above tell them apart.
  EXPECT_NE(std::pow(1.1L, 1000.0L), product);
  EXPECT_NE(std::pow(3.0L, -500.0L), quotient);
}

TEST(Power, FractionalExponentsGoThroughTheLogarithm) {
  ExpectClose(Power(2, 0.5L), std::sqrt(2.0L));
  ExpectClose(Power(4, -0.5L), 0.5L);
  ExpectClose(Power(10, 2.5L), std::pow(10.0L, 2.5L), 16);
  ExpectClose(Power(0.3L, 7.25L), std::pow(0.3L, 7.25L), 16);
  EXPECT_EQ(Power(1, 0.5L), 1.0L);
  EXPECT_EQ(Power(kInfinity, 0.5L), kInfinity);
  EXPECT_EQ(Power(kInfinity, -0.5L), 0.0L);
  EXPECT_TRUE(std::isnan(Power(kNaN, 0.5L)));
}

TEST(Power, UnderflowPassesSilentlyNearTheExponentLimits) {
  // Whole parts of -2147483648 and 2147483647 fit 32 bits; these take the fractional path.
  EXPECT_EQ(Power(2, -2147483648.5L), 0.0L);
  EXPECT_EQ(Power(0.5L, 2147483647.5L), 0.0L);
  EXPECT_EQ(Power(2, -20000.5L), 0.0L);
  const long double denormal = Power(2, -16400);
  EXPECT_EQ(std::fpclassify(denormal), FP_SUBNORMAL);
  EXPECT_EQ(denormal, std::ldexp(1.0L, -16400));
}

}  // namespace
}  // namespace triliza
