// The numeric built-ins where their results are exact: signs, zeros, infinities and NaNs, whole
// powers against the plain loop of rounded products, and the ends of the exponent range. On every
// machine: the values are written as text and compared bit for bit.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "builtins/builtins.h"
#include "demo/real_argument.h"
#include "frame/fatal_error.h"
#include "tests/support/real_literal.h"

namespace triliza {
namespace {

using demo::BitsText;
using testing::Real;

// 2π as stored for the reduction of angles from 2^63 on.
constexpr Extended kStoredTwoPi = Extended::FromFields(0x4001, 0xC90FDAA22168C23C);

bool IsNaN(Extended x) {
  const ExtendedClass kind = Classify(x);
  return kind == ExtendedClass::QuietNaN || kind == ExtendedClass::SignallingNaN;
}

TEST(Tangent, ZeroAndOddness) {
  EXPECT_EQ(BitsText(Tangent(Extended())), BitsText(Extended()));
  EXPECT_EQ(BitsText(Tangent(Real("-0"))), BitsText(Real("-0")));
  for (const char* x :
       {"0.5", "1", "1.5", "100", "1e10", "9223372036854775807", "0x1p63", "1e30", "1e4000"}) {
    EXPECT_EQ(BitsText(Tangent(Negate(Real(x)))), BitsText(Negate(Tangent(Real(x))))) << x;
  }
}

TEST(Tangent, FromTwoToThe63WholeMultiplesOfTheStoredTwoPiLeaveNoRemainder) {
  // Though they are far from multiples of 2π itself (numeric_host_test).
  for (const char* multiple : {"0x1p62", "0x1p63", "0x1p100"}) {
    ExtendedStatus status;
    const Extended x = Multiply(kStoredTwoPi, Real(multiple), status);
    EXPECT_EQ(BitsText(Tangent(x)), BitsText(Extended())) << multiple;
  }
}

TEST(Tangent, QuietNaNPassesThrough) {
  EXPECT_TRUE(IsNaN(Tangent(Real("nan"))));
}

TEST(NaturalLog, ExactValues) {
  EXPECT_EQ(BitsText(NaturalLog(FromInt64(1))), BitsText(Extended()));
  EXPECT_EQ(BitsText(NaturalLog(FromInt64(2))),
            BitsText(Real("0.6931471805599453094172321214581765680755")));
  EXPECT_EQ(BitsText(NaturalLog(testing::kInfinity)), BitsText(testing::kInfinity));
}

struct PowerCase {
  const char* x;
  const char* y;
  const char* expected;
};

void ExpectPowers(const std::vector<PowerCase>& cases) {
  for (const auto& [x, y, expected] : cases) {
    EXPECT_EQ(BitsText(Power(Real(x), Real(y))), BitsText(Real(expected))) << x << " ^ " << y;
  }
}

TEST(Power, WholeAndZeroExponents) {
  ExpectPowers({
      {"2", "10", "1024"},
      {"2", "-2", "0.25"},
      {"-2", "3", "-8"},
      {"-8", "2", "64"},
      {"-2", "-3", "-0.125"},
      {"5", "0", "1"},
      {"0", "0", "1"},
      {"0", "-0", "1"},
      {"nan", "0", "1"},
      {"inf", "0", "1"},
      {"0", "2", "0"},
      {"inf", "-1", "0"},
      {"2", "-20000", "0"},
      {"10", "-5000", "0"},
      {"1", "100000", "1"},
      {"-1", "100001", "-1"},
  });
}

TEST(Power, ARunOfStepsEndsOnTheValueAndSignOfEveryStepTaken) {
  // Zero, infinity or NaN reached early; the sign of the rest follows the count of steps left.
  ExpectPowers({
      {"-2", "-2147483648", "0"},
      {"-0x1p-16000", "2147483647", "-0"},
      {"-0x1p-16000", "2147483646", "0"},
      {"-inf", "2147483647", "-inf"},
      {"-inf", "-2147483647", "-0"},
      {"0.5", "2147483647", "0"},
  });
  EXPECT_TRUE(IsNaN(Power(Real("nan"), Real("2147483647"))));
}

// 1.0 multiplied (divided, for a negative exponent) step by step, each result rounded, with no
// look at whether it has settled; whether a fault was flagged on the way.
struct PlainLoop {
  Extended result;
  bool faulted;
};
PlainLoop PlainPower(Extended base, std::int32_t exponent) {
  ExtendedStatus status;
  Extended product = FromInt64(1);
  const std::int64_t steps = exponent < 0 ? -std::int64_t{exponent} : exponent;
  for (std::int64_t step = 0; step < steps; ++step) {
    product = exponent < 0 ? Divide(product, base, status) : Multiply(product, base, status);
  }
  return {product, status.Faulted()};
}

TEST(Power, ASettledProductGivesTheBitsOfThePlainLoop) {
  // Products that settle on a denormal, on zero, on an infinity, on one, or flip sign only, and
  // some that never settle; exponents on both sides of the steps between two looks.
  std::vector<Extended> bases;
  for (const char* text : {"0.6",   "-0.6",       "0.75",        "-0.75",
                           "0.999", "-1",         "1",           "0x1.fffffffffffffffep-1",
                           "0",     "-0",         "nan",         "inf",
                           "-inf",  "0x1p-16440", "-0x1p-16440", "-1.5",
                           "1e-3",  "10",         "-1.1",        "0x1.0000000000000002p0"}) {
    bases.push_back(Real(text));
  }
  std::vector<std::int32_t> exponents;
  for (std::int32_t n = 1; n <= 40; ++n) {
    exponents.push_back(n);
    exponents.push_back(-n);
  }
  for (std::int32_t n : {100, 1000, 25'000, 65'539, 200'001}) {
    exponents.push_back(n);
    exponents.push_back(-n);
  }
  for (const Extended base : bases) {
    for (const std::int32_t n : exponents) {
      SCOPED_TRACE(::testing::Message() << BitsText(base) << " ^ " << n);
      const PlainLoop plain = PlainPower(base, n);
      if (plain.faulted) {
        EXPECT_THROW(Power(base, FromInt64(n)), FatalError);
      } else {
        EXPECT_EQ(BitsText(Power(base, FromInt64(n))), BitsText(plain.result));
      }
    }
  }
}

TEST(Power, AProductStuckOnADenormalEndsWithoutTheRemainingSteps) {
  // The smallest denormal times 0.6 rounds back to itself: the remaining steps, about a
  // billion, only flip the sign; the plain loop would take minutes.
  const Extended smallest = testing::kSmallestDenormal;
  EXPECT_EQ(BitsText(Power(Real("-0.6"), FromInt64(999'999'999))), BitsText(Negate(smallest)));
  EXPECT_EQ(BitsText(Power(Real("-0.6"), FromInt64(1'000'000'000))), BitsText(smallest));
  ExtendedStatus status;
  const Extended reciprocal = Divide(FromInt64(-1), Real("0.6"), status);
  EXPECT_EQ(BitsText(Power(reciprocal, FromInt64(-2'147'483'648))), BitsText(smallest));
}

TEST(Power, RoundingIsThatOfTheRepeatedProducts) {
  // A correctly rounded power differs from both (numeric_host_test), so these tell them apart.
  ExtendedStatus status;
  const Extended one_point_one = Real("1.1");
  Extended product = FromInt64(1);
  for (int step = 0; step < 1000; ++step)
    product = Multiply(product, one_point_one, status);
  EXPECT_EQ(BitsText(Power(one_point_one, FromInt64(1000))), BitsText(product));
  Extended quotient = FromInt64(1);
  for (int step = 0; step < 500; ++step)
    quotient = Divide(quotient, FromInt64(3), status);
  EXPECT_EQ(BitsText(Power(FromInt64(3), FromInt64(-500))), BitsText(quotient));
}

TEST(Power, FractionalExponentsOfOneAndOfTheSpecialBases) {
  ExpectPowers({{"1", "0.5", "1"}, {"inf", "0.5", "inf"}, {"inf", "-0.5", "0"}});
  EXPECT_TRUE(IsNaN(Power(Real("nan"), Real("0.5"))));
}

TEST(Power, UnderflowPassesSilentlyNearTheExponentLimits) {
  // Whole parts of -2147483648 and 2147483647 fit 32 bits; these take the fractional path.
  ExpectPowers({
      {"2", "-2147483648.5", "0"},
      {"0.5", "2147483647.5", "0"},
      {"2", "-20000.5", "0"},
  });
  const Extended denormal = Power(FromInt64(2), FromInt64(-16400));
  EXPECT_EQ(Classify(denormal), ExtendedClass::Denormal);
  EXPECT_EQ(BitsText(denormal), BitsText(Real("0x1p-16400")));
}

}  // namespace
}  // namespace triliza
