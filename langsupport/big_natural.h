// A natural number of a fixed capacity on the stack, with the few operations that compare an
// extended real exactly against a decimal midpoint, or a decimal against a binary one: products
// with powers of five, decimal digits appended, shifts and comparison. 32-bit limbs, so that
// every build computes the same way.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace triliza {

template <std::size_t kLimbs>
class BasicBigNatural {
 public:
  explicit BasicBigNatural(std::uint64_t value) {
    limbs_[0] = static_cast<std::uint32_t>(value);
    limbs_[1] = static_cast<std::uint32_t>(value >> 32);
    used_ = limbs_[1] != 0 ? 2 : 1;
  }

  void MultiplyByPowerOfFive(int exponent) {
    constexpr std::uint32_t kFiveTo13 = 1'220'703'125;  // the largest power of five in 32 bits
    for (; exponent >= 13; exponent -= 13)
      Multiply(kFiveTo13);
    std::uint32_t rest = 1;
    for (; exponent > 0; --exponent)
      rest *= 5;
    Multiply(rest);
  }

  // The number times `factor`, plus `addend`: nine more decimal digits, for instance.
  void MultiplyAdd(std::uint32_t factor, std::uint32_t addend) {
    std::uint64_t carry = addend;
    for (std::size_t i = 0; i < used_; ++i) {
      const std::uint64_t product = std::uint64_t{limbs_[i]} * factor + carry;
      limbs_[i] = static_cast<std::uint32_t>(product);
      carry = product >> 32;
    }
    if (carry != 0) Append(static_cast<std::uint32_t>(carry));
  }

  void ShiftLeft(int bits) {
    const auto words = static_cast<std::size_t>(bits / 32);
    const int shift = bits % 32;
    std::uint32_t carry = 0;
    if (shift != 0) {
      for (std::size_t i = 0; i < used_; ++i) {
        const std::uint32_t limb = limbs_[i];
        limbs_[i] = (limb << shift) | carry;
        carry = limb >> (32 - shift);
      }
    }
    if (carry != 0) Append(carry);
    if (words == 0) return;
    std::copy_backward(limbs_.begin(), limbs_.begin() + static_cast<std::ptrdiff_t>(used_),
                       limbs_.begin() + static_cast<std::ptrdiff_t>(used_ + words));
    std::fill_n(limbs_.begin(), words, 0);
    used_ += words;
  }

  // -1, 0 or 1 as a is below, equal to or above b.
  friend int Compare(const BasicBigNatural& a, const BasicBigNatural& b) {
    if (a.used_ != b.used_) return a.used_ < b.used_ ? -1 : 1;
    for (std::size_t i = a.used_; i-- > 0;) {
      if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
    }
    return 0;
  }

 private:
  void Multiply(std::uint32_t factor) { MultiplyAdd(factor, 0); }

  void Append(std::uint32_t limb) { limbs_[used_++] = limb; }

  // Limbs least significant first; the top used limb is never zero.
  std::array<std::uint32_t, kLimbs> limbs_{};
  std::size_t used_ = 1;
};

// The largest number the 18-digit rounding needs is about 2^11475: the largest extended real's
// significand shifted by its exponent less the power of ten that brings it down to 18 digits.
using BigNatural = BasicBigNatural<384>;

}  // namespace triliza
