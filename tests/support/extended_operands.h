// Random extended reals of every class, and pairs of them built so that their results land where
// arithmetic goes wrong: on the boundaries between classes, at the ends of the range, and on or
// next to a rounding boundary.
#pragma once

#include <algorithm>
#include <cstdint>
#include <random>
#include <utility>

#include "langsupport/extended.h"

namespace triliza::testing {

enum class PairShape { Sum, Product, Quotient };

class ExtendedOperands {
 public:
  explicit ExtendedOperands(std::uint64_t seed) : random_(seed) {}

  // One operand: a number of any magnitude, a boundary of the range, a zero, a denormal, an
  // infinity, a NaN, or an encoding the arithmetic refuses.
  Extended Any() {
    const std::uint64_t sign = Below(2) << 15;
    const std::uint64_t significand = Significand();
    switch (Below(24)) {
      case 0:
        return Fields(sign, 0);
      case 1:
      case 2:  // denormals, small ones as often as large ones
        return Fields(sign, significand >> (1 + Below(63)));
      case 3:
        return Fields(sign, significand | kIntegerBit);  // a pseudo-denormal
      case 4:
        return Fields(sign | kTopExponent, kIntegerBit);  // an infinity
      case 5:
        return Fields(sign | kTopExponent, significand | kIntegerBit | kQuietBit);
      case 6: {
        const std::uint64_t payload = (significand & ~kQuietBit) | kIntegerBit;
        return Fields(sign | kTopExponent, payload == kIntegerBit ? payload | 1 : payload);
      }
      case 7:
        return kDefaultNaN;
      case 8: {  // unnormals, pseudo-infinities and pseudo-NaNs, zero significands included
        const std::uint64_t exponent = Below(3) == 0 ? kTopExponent : 1 + Below(kTopExponent - 1);
        return Fields(sign | exponent, Below(4) == 0 ? 0 : significand & ~kIntegerBit);
      }
      case 9:
      case 10:  // the bottom of the normal range
        return Normal(sign, 1 + Below(70), significand);
      case 11:
      case 12:  // the top of the normal range
        return Normal(sign, kTopExponent - 1 - Below(70), significand);
      case 13:
      case 14:
      case 15:  // around 1
        return Normal(sign, extended::kExponentBias - 70 + Below(141), significand);
      default:
        return Normal(sign, 1 + Below(kTopExponent - 1), significand);
    }
  }

  // A pair whose exact result, for the operation of `shape`, lies near one of the boundaries:
  // for sums, two numbers within 70 binary orders of each other, often with equal or nearly
  // equal significands; for products and quotients, a second operand that puts the result near
  // the denormal range, near overflow or near 1. Half of the pairs are two independent operands.
  std::pair<Extended, Extended> Pair(PairShape shape) {
    const Extended a = Any();
    if (Below(2) == 0 || Classify(a) != ExtendedClass::Normal) return {a, Any()};
    const std::uint64_t sign = Below(2) << 15;
    const int a_exponent = a.biased_exponent();
    std::uint64_t significand = Significand();
    if (shape == PairShape::Sum) {
      if (Below(2) == 0) significand = a.significand() + Below(5) - 2;
      const int b_exponent = std::clamp(a_exponent - 70 + static_cast<int>(Below(141)), 1,
                                        static_cast<int>(kTopExponent) - 1);
      return {a, Normal(sign, static_cast<std::uint64_t>(b_exponent), significand)};
    }
    // Products near a power of two, from a second significand near the first's reciprocal, and
    // quotients near one, from two significands nearly equal.
    if (Below(3) == 0) {
      ExtendedStatus ignored;
      const Extended reciprocal =
          Divide(Extended::FromFields(extended::kExponentBias, kIntegerBit),
                 Normal(0, extended::kExponentBias, a.significand()), ignored);
      significand =
          (shape == PairShape::Product ? reciprocal.significand() : a.significand()) + Below(5) - 2;
    }
    // The result's exponent: at the denormal boundary, at overflow or around 1.
    constexpr int kTargets[] = {0, extended::kMaxBiasedExponent, extended::kExponentBias};
    const int target = kTargets[Below(3)] - 70 + static_cast<int>(Below(141));
    const int b_exponent = shape == PairShape::Product
                               ? target - a_exponent + extended::kExponentBias
                               : a_exponent - target + extended::kExponentBias;
    if (b_exponent < 1) return {a, Fields(sign, significand >> std::min(1 - b_exponent, 63))};
    if (b_exponent >= static_cast<int>(kTopExponent)) return {a, Any()};
    return {a, Normal(sign, static_cast<std::uint64_t>(b_exponent), significand)};
  }

  // A normal number with a biased exponent from `lowest` to `highest`, either sign.
  Extended NormalBetween(int lowest, int highest) {
    const auto span = static_cast<std::uint64_t>(highest - lowest + 1);
    return Normal(Below(2) << 15, static_cast<std::uint64_t>(lowest) + Below(span), Significand());
  }

  std::int32_t AnyInt32() {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(Bits() >> Below(32)));
  }

  std::uint64_t Below(std::uint64_t bound) { return random_() % bound; }
  std::uint64_t Bits() { return random_(); }

 private:
  static constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
  static constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;
  static constexpr std::uint64_t kTopExponent = 0x7FFF;

  static Extended Fields(std::uint64_t sign_exponent, std::uint64_t significand) {
    return Extended::FromFields(static_cast<std::uint16_t>(sign_exponent), significand);
  }
  static Extended Normal(std::uint64_t sign, std::uint64_t exponent, std::uint64_t significand) {
    return Fields(sign | exponent, significand | kIntegerBit);
  }

  // Patterns that make exact results sit on or next to rounding boundaries: runs of ones and
  // zeros, few bits set or few clear, and the ends of a binade, beside uniform bits.
  std::uint64_t Significand() {
    switch (Below(8)) {
      case 0: {
        std::uint64_t bits = 0;
        bool ones = Below(2) == 0;
        for (int at = 64; at > 0;) {
          const int run = std::min(at, 1 + static_cast<int>(Below(at == 64 ? 64 : 40)));
          at -= run;
          if (ones) bits |= ((run == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << run) - 1) << at);
          ones = !ones;
        }
        return bits;
      }
      case 1: {
        std::uint64_t bits = 0;
        for (std::uint64_t n = 1 + Below(4); n > 0; --n)
          bits |= std::uint64_t{1} << Below(64);
        return Below(2) == 0 ? bits : ~bits;
      }
      case 2: {
        constexpr std::uint64_t kEdges[] = {kIntegerBit, kIntegerBit | 1, ~std::uint64_t{0},
                                            ~std::uint64_t{1}, kIntegerBit | kQuietBit};
        return kEdges[Below(5)];
      }
      case 3: {  // few significant bits, so that exact results are short
        const std::uint64_t bits = random_();
        const auto zeros = static_cast<int>(Below(64));
        return (bits >> zeros) << zeros;
      }
      default:
        return random_();
    }
  }

  std::mt19937_64 random_;
};

}  // namespace triliza::testing
