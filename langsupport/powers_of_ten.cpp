#include "langsupport/powers_of_ten.h"

namespace triliza {

namespace {

using wide::MultiplyWide;
using wide::U128;
using wide::U192;

// Entries of 27 powers of ten each, enough for either end of the range.
constexpr int kSteps = (kHighestPowerOfTen + kExactPowerStep - 1) / kExactPowerStep;

// floor(2^190 / 5^27), which is 10^-27 * 2^217, by long division.
constexpr WidePower ReciprocalOfTenTo27() {
  const std::uint64_t divisor = kPowersOfFive[kExactPowerStep];
  U128 quotient;
  std::uint64_t remainder = 0;
  for (int bit = 190; bit >= 0; --bit) {
    remainder = 2 * remainder + (bit == 190 ? 1 : 0);
    quotient = {(quotient.high << 1) | (quotient.low >> 63), quotient.low << 1};
    if (remainder >= divisor) {
      remainder -= divisor;
      quotient.low |= 1;
    }
  }
  return {quotient, 217};
}

// 10^27 = 5^27 * 2^27, exact: 5^27 has 63 bits.
constexpr WidePower TenTo27() {
  return {{kPowersOfFive[kExactPowerStep] << 1, 0}, 65 - kExactPowerStep};
}

// Entry i is 10^(27 (i + 1)) or its reciprocal. Each entry is the previous one times the first,
// cut to 128 bits: an entry never lies above the exact value and entry i lies below it by less
// than (i + 1) * 2^-126 of it.
constexpr std::array<WidePower, kSteps> PowersOf(WidePower first) {
  std::array<WidePower, kSteps> table{};
  table[0] = first;
  for (std::size_t i = 1; i < table.size(); ++i)
    table[i] = MultiplyNormalized(table[i - 1], table[0]);
  return table;
}

constexpr std::array<WidePower, kSteps> kReciprocalsOfTen = PowersOf(ReciprocalOfTenTo27());
constexpr std::array<WidePower, kSteps> kPowersOfTen = PowersOf(TenTo27());

// power * 5^up * 2^up, cut to 128 bits again.
WidePower TimesExactPower(const WidePower& power, int up) {
  const U192 scaled = MultiplyWide(power.mantissa, kPowersOfFive[static_cast<std::size_t>(up)]);
  const int top = wide::BitLength(scaled);
  return {{wide::BitsFrom(scaled, top - 64), wide::BitsFrom(scaled, top - 128)},
          power.shift - up - (top - 128)};
}

}  // namespace

WidePower PowerOfTen(int k) {
  if (k < 0) {
    // 10^k = 10^-(27 steps) * 10^up, 10^up exact as 5^up * 2^up.
    const int steps = (-k + kExactPowerStep - 1) / kExactPowerStep;
    const int up = steps * kExactPowerStep + k;
    return TimesExactPower(kReciprocalsOfTen[static_cast<std::size_t>(steps - 1)], up);
  }
  const int steps = k / kExactPowerStep;
  const int up = k % kExactPowerStep;
  constexpr WidePower kOne{{std::uint64_t{1} << 63, 0}, 127};
  return TimesExactPower(steps == 0 ? kOne : kPowersOfTen[static_cast<std::size_t>(steps - 1)], up);
}

}  // namespace triliza
