// The portable power of two against MPFR: within one unit in the last place of the exact value
// (in units of the denormals' spacing below the normal range) for t over its whole range, up to
// the overflow and down through the denormal results to zero, with the flags its one rounding
// raises; and the special classes.
#include "builtins/power_of_two.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

#include "tests/builtins/exact_extended.h"

namespace triliza {
namespace {

using testing::Exact;
using testing::Hex;
using testing::UlpTally;

constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
constexpr std::uint16_t kInvalid = 0x01, kDenormal = 0x02, kOverflow = 0x08, kUnderflow = 0x10,
                        kInexact = 0x20;

// An extended real from a whole number of 2^-scale, exactly (|value| < 2^64).
Extended Fixed(std::int64_t value, int scale) {
  const Extended whole = FromInt64(value);
  ExtendedStatus status;
  return Scale(whole, -scale, status);
}

// What rounding the exact 2^t once raises: Inexact unless t is a whole number whose power is an
// extended real; Underflow with it when the result rounded to 64 bits with an unbounded
// exponent lies below the smallest normal; Overflow above the largest.
std::uint16_t FlagsOfOneRounding(Extended t, mpfr_ptr exact) {
  Exact whole(t);
  const bool exact_power =
      mpfr_integer_p(whole.get()) != 0 && mpfr_cmp_si(whole.get(), -16445) >= 0;
  Exact rounded;
  mpfr_set_prec(rounded.get(), 64);
  mpfr_set(rounded.get(), exact, MPFR_RNDN);
  const long exponent = mpfr_get_exp(rounded.get()) - 1;  // rounded in [2^exponent, 2^(exponent+1))
  if (exponent > 16383) return kOverflow | kInexact;
  if (exact_power) return 0;
  return exponent < -16382 ? kUnderflow | kInexact : kInexact;
}

UlpTally CheckWithinOneUlp(const std::vector<Extended>& arguments) {
  UlpTally tally;
  for (const Extended t : arguments) {
    ExtendedStatus status;
    const Extended result = TwoToThe(t, status);
    Exact exact(t);
    mpfr_exp2(exact.get(), exact.get(), MPFR_RNDN);
    const std::uint16_t flags = FlagsOfOneRounding(t, exact.get());
    EXPECT_EQ(status.flags(), flags | (t.biased_exponent() == 0 ? kDenormal : 0)) << Hex(t);
    if ((flags & kOverflow) != 0) {
      EXPECT_EQ(result.bits(), Extended::FromFields(0x7FFF, kIntegerBit).bits()) << Hex(t);
      continue;
    }
    const double ulps = testing::UlpsOff(result, exact.get());
    EXPECT_LT(ulps, 1.0) << "TwoToThe(" << Hex(t) << ") = " << Hex(result);
    tally.Add(ulps, Hex(t));
  }
  std::printf("TwoToThe: %s\n", tally.Summary().c_str());
  return tally;
}

TEST(PowerOfTwo, WholeRangeWithinOneUlp) {
  std::mt19937_64 random(1);
  std::vector<Extended> arguments;
  // t from -16500 to 16400 at random, with all 64 bits of the significand in play.
  for (int i = 0; i < 40000; ++i) {
    const auto t = static_cast<std::int64_t>(random() % (32900ull << 48) - (16500ull << 48));
    arguments.push_back(Fixed(t, 48));
  }
  // Every binade of |t| below 2^14, denormals included, both signs: results near 1.
  for (int exponent = 0; exponent < 0x3FFF + 14; ++exponent) {
    const auto biased = static_cast<std::uint16_t>(exponent);
    const std::uint64_t significand = exponent == 0 ? random() >> 1 : random() | kIntegerBit;
    arguments.push_back(Extended::FromFields(biased, significand));
    arguments.push_back(Extended::FromFields(biased | 0x8000, significand));
  }
  const UlpTally tally = CheckWithinOneUlp(arguments);
  EXPECT_EQ(tally.not_nearest, 0) << tally.Summary();
}

TEST(PowerOfTwo, OverflowAndUnderflowBoundariesWithinOneUlp) {
  std::mt19937_64 random(2);
  std::vector<Extended> arguments;
  // Around the largest finite results, the smallest normal ones, the smallest denormal and the
  // half of it that rounds to zero, in steps of 2^-40 and of 2^-12.
  for (const std::int64_t boundary : {16384, -16382, -16383, -16445, -16446, -16447}) {
    for (std::int64_t step = -300; step <= 300; ++step) {
      arguments.push_back(Fixed((boundary << 40) + step, 40));
      arguments.push_back(Fixed((boundary << 12) + step, 12));
    }
  }
  // The denormal results throughout.
  for (int i = 0; i < 20000; ++i) {
    const auto t = static_cast<std::int64_t>(random() % (70ull << 48) - (16450ull << 48));
    arguments.push_back(Fixed(t, 48));
  }
  const UlpTally tally = CheckWithinOneUlp(arguments);
  EXPECT_EQ(tally.not_nearest, 0) << tally.Summary();
}

TEST(PowerOfTwo, WholeNumbersAreExactWhereRepresentable) {
  for (std::int64_t k = -16500; k <= 16400; ++k) {
    ExtendedStatus status;
    const Extended result = TwoToThe(FromInt64(k), status);
    if (k >= 16384) {
      EXPECT_EQ(result.bits(), Extended::FromFields(0x7FFF, kIntegerBit).bits()) << k;
      EXPECT_EQ(status.flags(), kOverflow | kInexact) << k;
    } else if (k >= -16382) {
      EXPECT_EQ(result.bits(),
                Extended::FromFields(static_cast<std::uint16_t>(16383 + k), kIntegerBit).bits())
          << k;
      EXPECT_EQ(status.flags(), 0) << k;
    } else if (k >= -16445) {  // an exact denormal
      EXPECT_EQ(result.bits(), Extended::FromFields(0, std::uint64_t{1} << (k + 16445)).bits())
          << k;
      EXPECT_EQ(status.flags(), 0) << k;
    } else {  // half the smallest denormal or less: zero, the tie to even included
      EXPECT_EQ(result.bits(), Extended().bits()) << k;
      EXPECT_EQ(status.flags(), kUnderflow | kInexact) << k;
    }
  }
}

TEST(PowerOfTwo, SpecialClasses) {
  struct Case {
    Extended t;
    Extended result;
    std::uint16_t flags;
  };
  const Extended one = Extended::FromFields(0x3FFF, kIntegerBit);
  const Extended infinity = Extended::FromFields(0x7FFF, kIntegerBit);
  const Case cases[] = {
      {Extended::FromFields(0x0000, 0), one, 0},
      {Extended::FromFields(0x8000, 0), one, 0},
      {infinity, infinity, 0},
      {Extended::FromFields(0xFFFF, kIntegerBit), Extended(), 0},
      {Extended::FromFields(0x7FFF, 0xC000000000000001),
       Extended::FromFields(0x7FFF, 0xC000000000000001), 0},
      {Extended::FromFields(0xFFFF, 0xC000000000000001),
       Extended::FromFields(0xFFFF, 0xC000000000000001), 0},
      {Extended::FromFields(0x7FFF, 0x8000000000000001),
       Extended::FromFields(0x7FFF, 0xC000000000000001), kInvalid},
      {Extended::FromFields(0x3FFF, 0x4000000000000000), kDefaultNaN, kInvalid},  // unnormal
      {Extended::FromFields(0x7FFF, 0), kDefaultNaN, kInvalid},                   // pseudo-infinity
      {Extended::FromFields(0x0000, 1), one, kDenormal | kInexact},
      {Extended::FromFields(0x8000, 1), one, kDenormal | kInexact},
      {Extended::FromFields(0x0000, kIntegerBit), one, kDenormal | kInexact},  // pseudo-denormal
      {Extended::FromFields(0x7FFE, kIntegerBit), infinity, kOverflow | kInexact},
      {Extended::FromFields(0xFFFE, kIntegerBit), Extended(), kUnderflow | kInexact},
  };
  for (const Case& c : cases) {
    ExtendedStatus status;
    const Extended result = TwoToThe(c.t, status);
    EXPECT_EQ(result.bits(), c.result.bits()) << Hex(c.t) << " gave " << Hex(result);
    EXPECT_EQ(status.flags(), c.flags) << Hex(c.t);
  }
}

}  // namespace
}  // namespace triliza
