#include "langsupport/text_to_real.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "langsupport/big_natural.h"
#include "langsupport/extended_steps.h"
#include "langsupport/powers_of_ten.h"
#include "langsupport/wide_unsigned.h"

namespace triliza {

namespace {

using wide::U128;

// Significant digits kept exactly; the rest only count as zero or not. Every number that
// rounding has to tell apart from a decimal, a midpoint between neighbouring extended reals at
// the bottom of the range included, has fewer than 11,600 significant digits, so a decimal cut
// after 12,000 and marked as larger lies on the same side of each.
constexpr std::size_t kKeptDigits = 12'000;

// What the exact comparison holds: up to 12,000 digits, or a 67-bit number times 5^16,950, each
// with a few powers of two to spare.
using ExactNumber = BasicBigNatural<1300>;

// Exponents beyond these give an infinity or a zero whatever the digits: kept within them, the
// sums below cannot overflow.
constexpr std::int64_t kExponentLimit = 1'000'000'000;

constexpr bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

constexpr int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

constexpr char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// What may stand between the parentheses of "nan(...)".
constexpr bool IsNaNChar(char c) {
  const char lower = Lower(c);
  return IsDigit(c) || (lower >= 'a' && lower <= 'z') || c == '_';
}

constexpr bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Whether `text` from `at` starts with `word`, in either case.
bool StartsWithWord(std::string_view text, std::size_t at, std::string_view word) {
  if (text.size() - at < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (Lower(text[at + i]) != word[i]) return false;
  }
  return true;
}

// A run of decimal digits read as an exponent, kept within the limit, from `at`; `at` ends up
// after it. Nothing is read, and false returned, unless a digit follows the optional sign.
bool ReadExponent(std::string_view text, std::size_t& at, std::int64_t& exponent) {
  std::size_t position = at;
  bool negative = false;
  if (position < text.size() && (text[position] == '+' || text[position] == '-')) {
    negative = text[position] == '-';
    ++position;
  }
  if (position >= text.size() || !IsDigit(text[position])) return false;
  std::int64_t value = 0;
  for (; position < text.size() && IsDigit(text[position]); ++position)
    value = std::min(value * 10 + (text[position] - '0'), kExponentLimit);
  exponent = negative ? -value : value;
  at = position;
  return true;
}

constexpr std::int64_t Clamp(std::int64_t value) {
  return std::clamp(value, -kExponentLimit, kExponentLimit);
}

constexpr Extended Signed(bool negative, Extended x) {
  return negative ? Negate(x) : x;
}

// The value of rounding, and whether strtold would call it out of range.
RealFromText Rounded(bool negative, int exponent, U128 significand, std::size_t length) {
  ExtendedStatus status;
  const Extended value = extended::RoundToExtended(negative, exponent, significand, status);
  return {value, length,
          status.Raised(ExtendedFlag::Overflow) || status.Raised(ExtendedFlag::Underflow)};
}

// ---- decimal numbers ----

// value = digits * 10^exponent: the digits without leading or trailing zeros, at most
// kKeptDigits of them, and `more` when non-zero digits were cut off after them.
struct Decimal {
  std::string digits;
  std::int64_t exponent = 0;
  bool more = false;
};

ExactNumber ExactFromWords(U128 value) {
  // high * 2^64 + low, through steps of 16 bits that the number's product-and-sum takes.
  ExactNumber number(value.high);
  for (const int shift : {48, 32, 16, 0}) {
    number.MultiplyAdd(std::uint32_t{1} << 16,
                       static_cast<std::uint32_t>(value.low >> shift) & 0xFFFF);
  }
  return number;
}

ExactNumber ExactFromDigits(std::string_view digits) {
  ExactNumber number(0);
  constexpr std::size_t kChunk = 9;  // 10^9 fits a 32-bit factor
  for (std::size_t at = 0; at < digits.size(); at += kChunk) {
    const std::string_view chunk = digits.substr(at, kChunk);
    std::uint32_t scale = 1;
    std::uint32_t value = 0;
    for (const char c : chunk) {
      scale *= 10;
      value = value * 10 + static_cast<std::uint32_t>(c - '0');
    }
    number.MultiplyAdd(scale, value);
  }
  return number;
}

// The sign of value - candidate * 2^twos, exactly: digits * 5^e * 2^e against candidate * 2^twos.
int CompareExactly(const Decimal& decimal, U128 candidate_words, std::int64_t twos) {
  ExactNumber value = ExactFromDigits(decimal.digits);
  ExactNumber candidate = ExactFromWords(candidate_words);
  const auto exponent = static_cast<int>(decimal.exponent);
  if (exponent >= 0) {
    value.MultiplyByPowerOfFive(exponent);
  } else {
    candidate.MultiplyByPowerOfFive(-exponent);
  }
  const auto shift = static_cast<int>(exponent - twos);
  if (shift >= 0) {
    value.ShiftLeft(shift);
  } else {
    candidate.ShiftLeft(-shift);
  }
  const int side = Compare(value, candidate);
  return side == 0 && decimal.more ? 1 : side;
}

RealFromText DecimalValue(bool negative, const Decimal& decimal, std::size_t length) {
  if (decimal.digits.empty()) return {Signed(negative, Extended()), length, false};
  // The value lies in [10^(order - 1), 10^order).
  const std::int64_t order = static_cast<std::int64_t>(decimal.digits.size()) + decimal.exponent;
  constexpr std::int64_t kPastLargest = 4934;         // 10^4933 is beyond the largest finite
  constexpr std::int64_t kBelowHalfSmallest = -4950;  // 10^-4951 is below half the smallest
  constexpr U128 kOne{extended::kIntegerBit, 0};
  if (order > kPastLargest) return Rounded(negative, extended::kMaxBiasedExponent, kOne, length);
  if (order < kBelowHalfSmallest) return Rounded(negative, 1 - (1 << 20), kOne, length);

  // The first 38 digits (at most) as a whole number, below 2^127, times the power of ten that
  // scales it. Each step cuts toward zero, so the value lies above this estimate by less than
  // 2^-117 of it: by less than 2^11 units of the mantissa's last bit.
  const std::size_t leading = std::min<std::size_t>(decimal.digits.size(), 38);
  U128 whole;
  for (std::size_t i = 0; i < leading; ++i) {
    const U128 times_ten = wide::Add(wide::ShiftLeft(whole, 3), wide::ShiftLeft(whole, 1));
    whole = wide::Add(times_ten, U128{0, static_cast<std::uint64_t>(decimal.digits[i] - '0')});
  }
  const int whole_shift = wide::CountLeadingZeros(whole);
  const WidePower estimate =
      MultiplyNormalized({wide::ShiftLeft(whole, whole_shift), whole_shift},
                         PowerOfTen(static_cast<int>(order - static_cast<std::int64_t>(leading))));
  // The estimate's top 66 bits, a whole number at the scale 2^twos, and the fraction below them.
  constexpr int kBelow = 62;
  constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << kBelow) - 1;
  const std::int64_t twos = kBelow - estimate.shift;
  const U128 top{estimate.mantissa.high >> kBelow,
                 (estimate.mantissa.high << (64 - kBelow)) | (estimate.mantissa.low >> kBelow)};
  const std::uint64_t fraction = estimate.mantissa.low & kFractionMask;
  constexpr std::uint64_t kDoubt = std::uint64_t{1} << 12;
  U128 window = top;   // the value's whole part at that scale
  bool sticky = true;  // and whether a fraction is left
  if (fraction == 0 || fraction > kFractionMask - kDoubt) {
    // Too near a whole number at that scale for the estimate to tell: compared exactly.
    const U128 candidate = fraction == 0 ? top : wide::Add(top, U128{0, 1});
    const int side = CompareExactly(decimal, candidate, twos);
    if (side >= 0) window = candidate;
    sticky = side != 0;
  }
  const int shift = wide::CountLeadingZeros(window);
  U128 significand = wide::ShiftLeft(window, shift);
  if (sticky) significand.low |= 1;
  // window * 2^twos as significand * 2^(exponent - bias - 127)
  const auto exponent = static_cast<int>(twos - shift + extended::kExponentBias + 127);
  return Rounded(negative, exponent, significand, length);
}

// Digits with at most one point among them, from `at`, and `at` after them; false, with nothing
// read, when no digit is there.
bool ReadDecimalDigits(std::string_view text, std::size_t& at, Decimal& decimal) {
  std::size_t position = at;
  bool any_digit = false;
  bool point = false;
  for (; position < text.size(); ++position) {
    const char c = text[position];
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (!IsDigit(c)) break;
    any_digit = true;
    if (point) --decimal.exponent;
    if (decimal.digits.empty() && c == '0') continue;  // a leading zero
    if (decimal.digits.size() < kKeptDigits) {
      decimal.digits += c;
    } else {
      ++decimal.exponent;  // cut off, it still counts for a power of ten
      decimal.more = decimal.more || c != '0';
    }
  }
  if (!any_digit) return false;
  while (!decimal.digits.empty() && decimal.digits.back() == '0') {
    decimal.digits.pop_back();
    ++decimal.exponent;
  }
  at = position;
  return true;
}

RealFromText ReadDecimal(std::string_view text, std::size_t at, bool negative) {
  Decimal decimal;
  if (!ReadDecimalDigits(text, at, decimal)) return {};
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    std::size_t after = at + 1;
    std::int64_t exponent = 0;
    if (ReadExponent(text, after, exponent)) {
      decimal.exponent = Clamp(decimal.exponent + exponent);
      at = after;
    }
  }
  decimal.exponent = Clamp(decimal.exponent);
  return DecimalValue(negative, decimal, at);
}

// ---- hexadecimal numbers ----

// After "0x": hex digits with an optional point, then an optional binary exponent. With no hex
// digit the number is the "0" before the x.
RealFromText ReadHexadecimal(std::string_view text, std::size_t at, bool negative) {
  constexpr int kKeptHexDigits = 17;  // 65 to 68 bits: more than rounding needs
  std::size_t position = at + 2;
  U128 kept;
  int kept_digits = 0;
  std::int64_t exponent = 0;  // binary, of the kept digits' last
  bool more = false;
  bool any_digit = false;
  bool point = false;
  for (; position < text.size(); ++position) {
    const char c = text[position];
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    const int digit = HexValue(c);
    if (digit < 0) break;
    any_digit = true;
    if (point) exponent -= 4;
    if (kept_digits == 0 && digit == 0) continue;
    if (kept_digits < kKeptHexDigits) {
      kept = wide::Add(wide::ShiftLeft(kept, 4), U128{0, static_cast<std::uint64_t>(digit)});
      ++kept_digits;
    } else {
      exponent += 4;
      more = more || digit != 0;
    }
  }
  if (!any_digit) return {Signed(negative, Extended()), at + 1, false};
  if (position < text.size() && (text[position] == 'p' || text[position] == 'P')) {
    std::size_t after = position + 1;
    std::int64_t binary = 0;
    if (ReadExponent(text, after, binary)) {
      exponent += binary;
      position = after;
    }
  }
  if (kept_digits == 0) return {Signed(negative, Extended()), position, false};
  const int shift = wide::CountLeadingZeros(kept);
  U128 significand = wide::ShiftLeft(kept, shift);
  if (more) significand.low |= 1;
  const auto biased = static_cast<int>(Clamp(exponent) - shift + extended::kExponentBias + 127);
  return Rounded(negative, biased, significand, position);
}

// ---- infinities and NaNs ----

// The payload of "nan(chars)": the chars read as C's strtoull reads them with base 0, used only
// when that reads them all. Past 64 bits it stops at the largest, and is out of range.
RealFromText NaNWithPayload(bool negative, std::string_view chars, std::size_t length) {
  unsigned base = 10;
  std::size_t at = 0;
  if (chars.size() > 2 && chars[0] == '0' && Lower(chars[1]) == 'x' && HexValue(chars[2]) >= 0) {
    base = 16;
    at = 2;
  } else if (!chars.empty() && chars[0] == '0') {
    base = 8;
  }
  std::uint64_t payload = 0;
  bool overflow = false;
  for (; at < chars.size(); ++at) {
    const int digit = HexValue(chars[at]);
    if (digit < 0 || static_cast<unsigned>(digit) >= base) break;
    const std::uint64_t limit = (~std::uint64_t{0} - static_cast<std::uint64_t>(digit)) / base;
    if (payload > limit) {
      overflow = true;
      payload = ~std::uint64_t{0};
    } else if (!overflow) {
      payload = payload * base + static_cast<std::uint64_t>(digit);
    }
  }
  constexpr std::uint64_t kPayloadBits = extended::kQuietBit - 1;
  const std::uint64_t significand = extended::kIntegerBit | extended::kQuietBit |
                                    (at == chars.size() ? payload & kPayloadBits : 0);
  return {Signed(negative, Extended::FromFields(extended::kMaxBiasedExponent, significand)), length,
          overflow};
}

RealFromText ReadNaN(std::string_view text, std::size_t at, bool negative) {
  const std::size_t after_word = at + 3;
  if (after_word < text.size() && text[after_word] == '(') {
    std::size_t end = after_word + 1;
    while (end < text.size() && IsNaNChar(text[end]))
      ++end;
    if (end < text.size() && text[end] == ')') {
      return NaNWithPayload(negative, text.substr(after_word + 1, end - after_word - 1), end + 1);
    }
  }
  return NaNWithPayload(negative, {}, after_word);
}

}  // namespace

RealFromText TextToReal(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && IsSpace(text[at]))
    ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    negative = text[at] == '-';
    ++at;
  }
  if (StartsWithWord(text, at, "inf")) {
    const std::size_t length = StartsWithWord(text, at, "infinity") ? at + 8 : at + 3;
    return {
        Signed(negative, Extended::FromFields(extended::kMaxBiasedExponent, extended::kIntegerBit)),
        length, false};
  }
  if (StartsWithWord(text, at, "nan")) return ReadNaN(text, at, negative);
  if (text.size() - at >= 2 && text[at] == '0' && Lower(text[at + 1]) == 'x') {
    return ReadHexadecimal(text, at, negative);
  }
  return ReadDecimal(text, at, negative);
}

}  // namespace triliza
