#include "builtins/stored_two_pi_remainder.h"

#include <bit>
#include <cstdint>

#include "langsupport/wide_unsigned.h"

namespace triliza {

namespace {

// With C the stored significand, 2π = C × 2^-61 and x = M × 2^E (E >= 0): the remainder is
// (M × 2^(E + 61) mod C) × 2^-61, folded to the nearest multiple. C is 4 times an odd number,
// so it is 4 × (M × 2^(E + 59) mod C/4), and the work is done against the odd C/4, with
// Montgomery's products, which need no division. That makes every remainder a multiple of 4
// units while C/2 is not: there is never a tie between two nearest multiples.
constexpr std::uint64_t kModulus = kStoredTwoPiSignificand / 4;
static_assert(kModulus * 4 == kStoredTwoPiSignificand && kModulus % 2 == 1);

// -1 / kModulus modulo 2^64: Newton's steps each double the bits that are right, and an odd
// number is its own inverse to 3 bits.
constexpr std::uint64_t NegativeInverse() {
  std::uint64_t inverse = kModulus;
  for (int step = 0; step < 5; ++step)
    inverse *= 2 - kModulus * inverse;
  return 0 - inverse;
}
constexpr std::uint64_t kNegativeInverse = NegativeInverse();
static_assert(kModulus * kNegativeInverse == ~std::uint64_t{0});

// a × b × 2^-64 modulo kModulus, below it, for a × b below kModulus × 2^64: the multiple of the
// modulus added clears the low word, so that the division by 2^64 is exact.
constexpr std::uint64_t MontgomeryProduct(std::uint64_t a, std::uint64_t b) {
  const wide::U128 product = wide::MultiplyWide(a, b);
  const wide::U128 multiple = wide::MultiplyWide(product.low * kNegativeInverse, kModulus);
  // The low words add up to 2^64, or to 0 when both are 0.
  const std::uint64_t sum = product.high + multiple.high + (product.low != 0 ? 1 : 0);
  return sum >= kModulus ? sum - kModulus : sum;
}

// 2^64 modulo kModulus: 1 as Montgomery's products carry it.
constexpr std::uint64_t kOne = (0 - kModulus) % kModulus;

// 2^(2^i) × 2^64 modulo kModulus, for the exponents E + 59 up to 2^14.
constexpr int kPowers = 14;
struct PowersOfTwo {
  std::uint64_t squared[kPowers];
};
constexpr PowersOfTwo MakePowersOfTwo() {
  PowersOfTwo powers{};
  powers.squared[0] = kOne * 2 % kModulus;
  for (int i = 1; i < kPowers; ++i)
    powers.squared[i] = MontgomeryProduct(powers.squared[i - 1], powers.squared[i - 1]);
  return powers;
}
constexpr PowersOfTwo kPowersOfTwo = MakePowersOfTwo();

}  // namespace

Extended RemainderAgainstStoredTwoPi(Extended x) {
  const int power = x.biased_exponent() - extended::kExponentBias - 63 + 59;
  std::uint64_t scale = kOne;
  for (int i = 0; i < kPowers; ++i) {
    if (((power >> i) & 1) != 0) scale = MontgomeryProduct(scale, kPowersOfTwo.squared[i]);
  }
  // scale is 2^power × 2^64 modulo kModulus; the significand times it, less the 2^64 again.
  const std::uint64_t residue = MontgomeryProduct(scale, x.significand());
  // The remainder in units of 2^-59, below 2^61.
  const bool folded = residue > kModulus - residue;
  const std::uint64_t units = folded ? kModulus - residue : residue;
  const bool negative = x.negative() != folded;
  if (units == 0) return Extended::FromFields(x.negative() ? 0x8000 : 0, 0);
  const int shift = std::countl_zero(units);
  return Extended::FromFields(
      static_cast<std::uint16_t>((negative ? 0x8000 : 0) | (extended::kExponentBias + 4 - shift)),
      units << shift);
}

}  // namespace triliza
