// A natural number in decimal, exact and of any size, for the references that work out decimal
// expansions of extended reals digit by digit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace triliza::fuzz {

// Base 10^9, least significant limb first.
class DecimalNatural {
 public:
  explicit DecimalNatural(std::uint64_t value) {
    do {
      limbs_.push_back(static_cast<std::uint32_t>(value % kLimbBase));
      value /= kLimbBase;
    } while (value != 0);
  }

  void Multiply(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (auto& limb : limbs_) {
      const std::uint64_t product = std::uint64_t{limb} * factor + carry;
      limb = static_cast<std::uint32_t>(product % kLimbBase);
      carry = product / kLimbBase;
    }
    while (carry != 0) {
      limbs_.push_back(static_cast<std::uint32_t>(carry % kLimbBase));
      carry /= kLimbBase;
    }
  }

  void Add(std::uint32_t addend) {
    std::uint64_t carry = addend;
    for (std::size_t i = 0; carry != 0; ++i) {
      if (i == limbs_.size()) limbs_.push_back(0);
      const std::uint64_t sum = limbs_[i] + carry;
      limbs_[i] = static_cast<std::uint32_t>(sum % kLimbBase);
      carry = sum / kLimbBase;
    }
  }

  // Multiplies by base^count, `chunk` (base^chunk_power) at a time.
  void MultiplyByPower(std::uint32_t base, std::uint32_t chunk, int chunk_power, int count) {
    for (; count >= chunk_power; count -= chunk_power)
      Multiply(chunk);
    std::uint32_t rest = 1;
    for (; count > 0; --count)
      rest *= base;
    Multiply(rest);
  }

  std::string Digits() const {
    std::string text = std::to_string(limbs_.back());
    for (auto limb = limbs_.rbegin() + 1; limb != limbs_.rend(); ++limb) {
      const std::string part = std::to_string(*limb);
      text.append(9 - part.size(), '0');
      text += part;
    }
    return text;
  }

 private:
  static constexpr std::uint32_t kLimbBase = 1000000000;  // nine decimal digits a limb

  std::vector<std::uint32_t> limbs_;
};

}  // namespace triliza::fuzz
