// The portable logarithm against MPFR: within one unit in the last place of the exact value over
// the whole range (every binade, denormals included), close to 1 on both sides (where the result
// is formed relative to x - 1), at the table's cell edges and at every power of two; and the
// x87's results for the encodings that are no positive number.
#include "builtins/logarithm.h"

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

// 1 + k 2^-63 and 1 - k 2^-64: the extended reals k steps away from 1.
Extended AboveOne(std::uint64_t k) {
  return Extended::FromFields(0x3FFF, kIntegerBit + k);
}
Extended BelowOne(std::uint64_t k) {
  return Extended::FromFields(0x3FFE, 0 - k);
}

// Ln(x) for each x, each result within one ulp; the tally goes to the test's output.
UlpTally CheckWithinOneUlp(const std::vector<Extended>& arguments) {
  UlpTally tally;
  for (const Extended x : arguments) {
    ExtendedStatus status;
    const Extended result = Ln(x, status);
    Exact exact(x);
    mpfr_log(exact.get(), exact.get(), MPFR_RNDN);
    const double ulps = testing::UlpsOff(result, exact.get());
    EXPECT_LT(ulps, 1.0) << "Ln(" << Hex(x) << ") = " << Hex(result);
    EXPECT_EQ(status.flags(), static_cast<std::uint16_t>(ExtendedFlag::Inexact) |
                                  (x.biased_exponent() == 0 ? 0x02 : 0))
        << Hex(x);
    tally.Add(ulps, Hex(x));
  }
  std::printf("Ln: %s\n", tally.Summary().c_str());
  return tally;
}

TEST(Logarithm, EveryBinadeWithinOneUlp) {
  std::mt19937_64 random(1);
  std::vector<Extended> arguments;
  // Denormals: a leading bit at each place of the significand.
  for (int top = 0; top < 63; ++top) {
    for (int i = 0; i < 8; ++i)
      arguments.push_back(
          Extended::FromFields(0, (random() >> (63 - top)) | std::uint64_t{1} << top));
  }
  for (unsigned exponent = 1; exponent < 0x7FFF; ++exponent) {
    for (int i = 0; i < 3; ++i)
      arguments.push_back(
          Extended::FromFields(static_cast<std::uint16_t>(exponent), random() | kIntegerBit));
  }
  const UlpTally tally = CheckWithinOneUlp(arguments);
  // The result is formed to over 100 bits before its one rounding, so a sample this size
  // rounded otherwise than to nearest means precision was lost.
  EXPECT_EQ(tally.not_nearest, 0) << tally.Summary();
}

TEST(Logarithm, CloseToOneKeepsFullRelativePrecision) {
  std::vector<Extended> arguments;
  // The first steps away from 1 include the arguments whose first two terms, x - 1 and
  // (x - 1)^2/2, fall exactly on a rounding boundary (1 - 2^-63 is one): the third term decides.
  for (std::uint64_t k = 1; k <= 5000; ++k) {
    arguments.push_back(AboveOne(k));
    arguments.push_back(BelowOne(k));
  }
  // Every distance up to 2^-8, where another cell of the table takes over.
  std::mt19937_64 random(2);
  for (int bits = 13; bits <= 56; ++bits) {
    for (int i = 0; i < 200; ++i) {
      const std::uint64_t k = (random() >> (64 - bits)) | std::uint64_t{1} << (bits - 1);
      arguments.push_back(AboveOne(k));
      arguments.push_back(BelowOne(k));
    }
  }
  const UlpTally tally = CheckWithinOneUlp(arguments);
  EXPECT_EQ(tally.not_nearest, 0) << tally.Summary();
}

TEST(Logarithm, TableCellEdgesWithinOneUlp) {
  // m = 1 + (2i - 1)/512 and the extended reals either side, in the binades of 1/2, 1 and 2
  // (where the exponent and the cell's logarithm can cancel) and of a large and a tiny x.
  std::vector<Extended> arguments;
  for (const unsigned exponent : {0x3FFEu, 0x3FFFu, 0x4000u, 0x7FF0u, 0x0010u}) {
    for (std::uint64_t i = 1; i < 256; ++i) {
      const std::uint64_t edge = kIntegerBit + ((2 * i - 1) << 54);
      for (const std::uint64_t significand : {edge - 1, edge, edge + 1})
        arguments.push_back(
            Extended::FromFields(static_cast<std::uint16_t>(exponent), significand));
    }
  }
  const UlpTally tally = CheckWithinOneUlp(arguments);
  EXPECT_EQ(tally.not_nearest, 0) << tally.Summary();
}

TEST(Logarithm, PowersOfTwo) {
  std::vector<Extended> arguments;
  for (int top = 0; top < 63; ++top)
    arguments.push_back(Extended::FromFields(0, std::uint64_t{1} << top));
  for (unsigned exponent = 1; exponent < 0x7FFF; ++exponent) {
    if (exponent != 0x3FFF)
      arguments.push_back(Extended::FromFields(static_cast<std::uint16_t>(exponent), kIntegerBit));
  }
  const UlpTally tally = CheckWithinOneUlp(arguments);
  EXPECT_EQ(tally.not_nearest, 0) << tally.Summary();
}

// What the x87's fyl2x (with ln 2) gives and raises for the encodings that are no positive
// number, and for 1 and a denormal.
TEST(Logarithm, SpecialClassesAsTheX87) {
  struct Case {
    Extended x;
    Extended result;
    std::uint16_t flags;
  };
  constexpr std::uint16_t kInvalid = 0x01, kDenormal = 0x02, kZeroDivide = 0x04, kInexact = 0x20;
  const Extended default_nan = kDefaultNaN;
  const Extended minus_infinity = Extended::FromFields(0xFFFF, kIntegerBit);
  const Case cases[] = {
      {Extended::FromFields(0x0000, 0), minus_infinity, kZeroDivide},
      {Extended::FromFields(0x8000, 0), minus_infinity, kZeroDivide},
      {Extended::FromFields(0x3FFF, kIntegerBit), Extended::FromFields(0x0000, 0), 0},
      {Extended::FromFields(0x7FFF, kIntegerBit), Extended::FromFields(0x7FFF, kIntegerBit), 0},
      {Extended::FromFields(0xFFFF, kIntegerBit), default_nan, kInvalid},
      {Extended::FromFields(0xBFFF, kIntegerBit), default_nan, kInvalid},
      {Extended::FromFields(0x8000, 1), default_nan, kInvalid},  // a negative denormal
      {Extended::FromFields(0x7FFF, 0xC000000000000001),
       Extended::FromFields(0x7FFF, 0xC000000000000001), 0},
      {Extended::FromFields(0xFFFF, 0xC000000000000001),
       Extended::FromFields(0xFFFF, 0xC000000000000001), 0},
      {Extended::FromFields(0x7FFF, 0x8000000000000001),
       Extended::FromFields(0x7FFF, 0xC000000000000001), kInvalid},
      {Extended::FromFields(0x3FFF, 0x4000000000000000), default_nan, kInvalid},  // unnormal
      {Extended::FromFields(0x7FFF, 0), default_nan, kInvalid},                   // pseudo-infinity
      {Extended::FromFields(0x7FFF, 0x4000000000000000), default_nan, kInvalid},  // pseudo-NaN
      {Extended::FromFields(0x0000, 1), Extended::FromFields(0xC00C, 0xB21B38B6AA03736C),
       kDenormal | kInexact},
      {Extended::FromFields(0x0000, kIntegerBit), Extended::FromFields(0xC00C, 0xB16C8C671210EB30),
       kDenormal | kInexact},  // a pseudo-denormal, read as 2^-16382
      {AboveOne(1), Extended::FromFields(0x3FBF, 0xFFFFFFFFFFFFFFFF), kInexact},
      {BelowOne(1), Extended::FromFields(0xBFBF, kIntegerBit), kInexact},
  };
  for (const Case& c : cases) {
    ExtendedStatus status;
    const Extended result = Ln(c.x, status);
    EXPECT_EQ(result.bits(), c.result.bits()) << Hex(c.x) << " gave " << Hex(result);
    EXPECT_EQ(status.flags(), c.flags) << Hex(c.x);
  }
}

}  // namespace
}  // namespace triliza
