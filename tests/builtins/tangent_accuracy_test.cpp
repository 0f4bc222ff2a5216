// The portable tangent against MPFR's at 320 bits: within one unit in the last place of the exact
// tangent of the angle below 2^63, and of its exact remainder against the stored 2π above, over
// every binade, at the angles nearest multiples of π/2, and for the encodings that are no
// numbers. Each walk prints its largest error and how many results are not correctly rounded.
// The arguments go to MPFR from their fields, so that nothing here depends on the machine's own
// extended type.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

#include "builtins/portable_tangent.h"
#include "builtins/stored_two_pi_remainder.h"
#include "langsupport/extended_bits.h"
#include "tests/builtins/exact_extended.h"

namespace triliza {
namespace {

constexpr int kBias = extended::kExponentBias;
constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;

using testing::Exact;
using testing::UlpsOff;

Extended Number(bool negative, int biased_exponent, std::uint64_t significand) {
  return Extended::FromFields(static_cast<std::uint16_t>((negative ? 0x8000 : 0) | biased_exponent),
                              significand);
}

// The normal extended real nearest a positive number.
Extended Nearest(mpfr_ptr value) {
  Exact rounded(64);
  mpfr_set(rounded.get(), value, MPFR_RNDN);
  mpz_t whole;
  mpz_init(whole);
  const long exponent = mpfr_get_z_2exp(whole, rounded.get());  // value = whole × 2^exponent
  std::uint64_t significand = 0;
  mpz_export(&significand, nullptr, -1, sizeof significand, 0, 0, whole);
  mpz_clear(whole);
  const int shift = __builtin_clzll(significand);
  return Number(false, static_cast<int>(exponent) + 63 + kBias - shift, significand << shift);
}

// The errors of a walk: the largest, and how many are above half a unit. Each result must be
// within a unit; beyond that, the tangent is carried to about 100 bits before its one rounding,
// so that a result not correctly rounded among these is a sign of bits lost on the way.
class Errors {
 public:
  explicit Errors(const char* walk) : walk_(walk) {}
  ~Errors() {
    std::printf("%s: %d results, largest error %.4f ulp, %d not correctly rounded\n", walk_, count_,
                largest_, misrounded_);
    EXPECT_EQ(misrounded_, 0) << walk_;
  }
  Errors(const Errors&) = delete;
  Errors& operator=(const Errors&) = delete;

  // Tangent(x) within a unit of tan(angle), and Tangent(-x) its negation bit for bit.
  void Check(Extended x, mpfr_ptr angle) {
    Exact reference;
    mpfr_tan(reference.get(), angle, MPFR_RNDN);
    ExtendedStatus status;
    const Extended result = PortableTangent(x, status);
    const double ulps = UlpsOff(result, reference.get());
    ++count_;
    largest_ = std::max(largest_, ulps);
    misrounded_ += ulps > 0.5 ? 1 : 0;
    ASSERT_LE(ulps, 1.0) << std::hex << "Tangent(0x" << x.sign_exponent() << x.significand() << ")";
    ASSERT_FALSE(status.Faulted());
    ExtendedStatus negated_status;
    const Extended negated = PortableTangent(Negate(x), negated_status);
    ASSERT_EQ(negated.bits(), Negate(result).bits()) << std::hex << x.significand();
    ASSERT_EQ(negated_status, status);
  }
  void Check(Extended x) {
    Exact angle(x);
    Check(x, angle.get());
  }

 private:
  const char* walk_;
  int count_ = 0;
  double largest_ = 0;
  int misrounded_ = 0;
};

// Random significands in every binade with biased exponents from low to high, denormals
// (exponent 0) included.
std::vector<Extended> Spread(int low, int high, int per_binade, std::uint64_t seed) {
  std::mt19937_64 random(seed);
  std::vector<Extended> values;
  for (int exponent = low; exponent < high; ++exponent) {
    for (int i = 0; i < per_binade; ++i) {
      const std::uint64_t bits = random();
      values.push_back(Number(false, exponent, exponent == 0 ? bits >> 1 : bits | kIntegerBit));
    }
  }
  return values;
}

TEST(PortableTangentAccuracy, EveryBinadeBelowTwoToThe63) {
  Errors errors("below 2^63");
  for (const Extended x : Spread(kBias - 70, kBias + 63, 300, 1))
    ASSERT_NO_FATAL_FAILURE(errors.Check(x));
  // Down to the denormals, where tan x rounds to x and must keep every bit of it.
  for (const Extended x : Spread(0, kBias - 70, 1, 2))
    ASSERT_NO_FATAL_FAILURE(errors.Check(x));
}

TEST(PortableTangentAccuracy, AnglesNearestMultiplesOfHalfPi) {
  // The extended reals closest to k × π/2 leave the smallest remainders, where a short pi
  // loses every bit.
  Exact half_pi;
  mpfr_const_pi(half_pi.get(), MPFR_RNDN);
  mpfr_div_2ui(half_pi.get(), half_pi.get(), 1, MPFR_RNDN);
  std::mt19937_64 random(2);
  std::vector<std::uint64_t> multiples;
  for (std::uint64_t k = 1; k <= 2000; ++k)
    multiples.push_back(k);
  for (int i = 0; i < 2000; ++i)
    multiples.push_back(random() >> (1 + i % 62));
  Errors errors("nearest k pi/2");
  for (const std::uint64_t k : multiples) {
    if (k == 0) continue;
    Exact angle;
    mpfr_set_uj(angle.get(), k, MPFR_RNDN);
    mpfr_mul(angle.get(), angle.get(), half_pi.get(), MPFR_RNDN);
    const Extended x = Nearest(angle.get());
    if (x.biased_exponent() >= kBias + 63) continue;
    for (const std::uint64_t significand :
         {x.significand() - 1, x.significand(), x.significand() + 1}) {
      if ((significand & kIntegerBit) == 0) continue;  // left the binade
      ASSERT_NO_FATAL_FAILURE(errors.Check(Number(false, x.biased_exponent(), significand)));
    }
  }
}

// The remainder against the stored 2π, exactly, computed by MPFR.
void ExpectRemainderAsMpfr(Extended x, Exact& remainder) {
  Exact two_pi;
  mpfr_set_uj_2exp(two_pi.get(), kStoredTwoPiSignificand, -61, MPFR_RNDN);
  Exact angle(x);
  mpfr_remainder(remainder.get(), angle.get(), two_pi.get(), MPFR_RNDN);  // exact
  const Extended ours = RemainderAgainstStoredTwoPi(x);
  Exact ours_value(ours);
  ASSERT_TRUE(mpfr_equal_p(ours_value.get(), remainder.get())) << std::hex << x.significand();
  ASSERT_EQ(ours.negative(), mpfr_signbit(remainder.get()) != 0);
}

TEST(PortableTangentAccuracy, FromTwoToThe63TheRemainderAgainstTheStoredTwoPi) {
  Errors errors("from 2^63");
  for (const Extended x : Spread(kBias + 63, kBias + 16384, 3, 3)) {
    Exact remainder;
    ASSERT_NO_FATAL_FAILURE(ExpectRemainderAsMpfr(x, remainder));
    ASSERT_NO_FATAL_FAILURE(errors.Check(x, remainder.get()));
  }
}

TEST(PortableTangentAccuracy, RemaindersClosestToHalfTheStoredTwoPi) {
  // Every remainder is a multiple of 4 units of 2^-61 and half the constant is not, so no
  // angle lies halfway between two multiples; these come closest, 2 units on either side, at
  // both ends of the range, and fold to opposite signs.
  struct Case {
    int binary_exponent;  // of the integer bit
    std::uint64_t significand;
    bool remainder_negative;
  };
  const Case cases[] = {
      {63, 0x83d5d8fa60017021, false},    {63, 0xa9c1eef8d21bb339, true},
      {64, 0x8d50de79fc8800e7, false},    {64, 0xa046e97935952273, true},
      {16383, 0x963faf2e5ff75d4e, false}, {16383, 0x975818c4d225c60c, true},
  };
  Errors errors("near-halfway remainders");
  for (const Case& c : cases) {
    const Extended x = Number(false, kBias + c.binary_exponent, c.significand);
    Exact remainder;
    ASSERT_NO_FATAL_FAILURE(ExpectRemainderAsMpfr(x, remainder));
    // (C/2 - 2) × 2^-61 in magnitude.
    Exact expected;
    mpfr_set_uj_2exp(expected.get(), kStoredTwoPiSignificand / 2 - 2, -61, MPFR_RNDN);
    if (c.remainder_negative) mpfr_neg(expected.get(), expected.get(), MPFR_RNDN);
    EXPECT_TRUE(mpfr_equal_p(remainder.get(), expected.get())) << std::hex << c.significand;
    ASSERT_NO_FATAL_FAILURE(errors.Check(x, remainder.get()));
  }
}

TEST(PortableTangent, WholeMultiplesOfTheStoredTwoPiGiveZeroOfTheAngleSign) {
  for (const int exponent : {64, 65, 100, 16383}) {
    for (const bool negative : {false, true}) {
      ExtendedStatus status;
      const Extended x = Number(negative, kBias + exponent, kStoredTwoPiSignificand);
      EXPECT_EQ(PortableTangent(x, status).bits(), Number(negative, 0, 0).bits()) << exponent;
      EXPECT_EQ(status, ExtendedStatus());
    }
  }
}

TEST(PortableTangent, EncodingsThatAreNoAngles) {
  constexpr std::uint16_t kInvalid = static_cast<std::uint16_t>(ExtendedFlag::Invalid);
  constexpr std::uint16_t kDenormalInexactUnderflow = static_cast<std::uint16_t>(
      static_cast<unsigned>(ExtendedFlag::Denormal) | static_cast<unsigned>(ExtendedFlag::Inexact) |
      static_cast<unsigned>(ExtendedFlag::Underflow));
  constexpr std::uint16_t kInexact = static_cast<std::uint16_t>(ExtendedFlag::Inexact);
  struct Case {
    std::uint16_t sign_exponent;
    std::uint64_t significand;
    std::uint16_t result_sign_exponent;
    std::uint64_t result_significand;
    std::uint16_t flags;
  };
  // The results the x87 gives, where it gives one: a NaN passes quietened; an infinity and the
  // encodings with no integer bit under a nonzero exponent are invalid; a zero keeps its sign;
  // a denormal is its own tangent, and a pseudo-denormal comes back as the normal it stands for.
  const Case cases[] = {
      {0x0000, 0, 0x0000, 0, 0},
      {0x8000, 0, 0x8000, 0, 0},
      {0x7FFF, 0xC000000000000001, 0x7FFF, 0xC000000000000001, 0},
      {0xFFFF, 0xC000000000000000, 0xFFFF, 0xC000000000000000, 0},
      {0x7FFF, 0x8000000000000001, 0x7FFF, 0xC000000000000001, kInvalid},
      {0x7FFF, 0x8000000000000000, 0xFFFF, 0xC000000000000000, kInvalid},
      {0xFFFF, 0x8000000000000000, 0xFFFF, 0xC000000000000000, kInvalid},
      {0x3FFF, 0x4000000000000000, 0xFFFF, 0xC000000000000000, kInvalid},  // unnormal
      {0x403E, 0x0000000000000001, 0xFFFF, 0xC000000000000000, kInvalid},  // unnormal above 2^63
      {0x7FFF, 0x0000000000000000, 0xFFFF, 0xC000000000000000, kInvalid},  // pseudo-infinity
      {0xFFFF, 0x4000000000000001, 0xFFFF, 0xC000000000000000, kInvalid},  // pseudo-NaN
      {0x0000, 0x0000000000000001, 0x0000, 0x0000000000000001, kDenormalInexactUnderflow},
      {0x8000, 0x7FFFFFFFFFFFFFFF, 0x8000, 0x7FFFFFFFFFFFFFFF, kDenormalInexactUnderflow},
      {0x0000, 0x8000000000000000, 0x0001, 0x8000000000000000,
       static_cast<std::uint16_t>(static_cast<unsigned>(ExtendedFlag::Denormal) | kInexact)},
      {0x3FBF, 0x8000000000000000, 0x3FBF, 0x8000000000000000, kInexact},  // 2^-64
      {0x3FFF, 0x8000000000000000, 0x3FFF, 0xC75922E5F71D2DC5, kInexact},  // 1
      {0x403E, 0x8000000000000000, 0x3FFB, 0xC737F14AED21DC12, kInexact},  // 2^63
  };
  for (const Case& c : cases) {
    ExtendedStatus status;
    const Extended result =
        PortableTangent(Extended::FromFields(c.sign_exponent, c.significand), status);
    EXPECT_EQ(result.sign_exponent(), c.result_sign_exponent)
        << std::hex << c.sign_exponent << " " << c.significand;
    EXPECT_EQ(result.significand(), c.result_significand) << std::hex << c.significand;
    EXPECT_EQ(status.flags(), c.flags) << std::hex << c.sign_exponent << " " << c.significand;
  }
}

}  // namespace
}  // namespace triliza
