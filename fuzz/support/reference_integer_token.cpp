/*
 * Parses a token in stages: sign, "$", a check of each character, removal of leading zeros, and
 * only then conversion. By the time std::stoll runs, the digits are known to be valid and few
 * enough to fit a long long.
 */
#include "fuzz/support/reference_integer_token.h"

#include <string>

namespace triliza::fuzz {

namespace {

bool IsDecimalDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsHexDigit(char c) {
  return IsDecimalDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

}  // namespace

std::optional<std::int32_t> ReferenceIntegerToken(std::string_view token) {
  bool negative = false;
  if (token.starts_with('+') || token.starts_with('-')) {
    negative = token.front() == '-';
    token.remove_prefix(1);
  }
  const bool hexadecimal = token.starts_with('$');
  if (hexadecimal) token.remove_prefix(1);
  if (token.empty()) return std::nullopt;
  for (char c : token) {
    if (!(hexadecimal ? IsHexDigit(c) : IsDecimalDigit(c))) return std::nullopt;
  }
  // Leading zeros go first so that the length bounds the value; "000" has no significant digit and
  // becomes "0".
  const std::size_t first_significant = token.find_first_not_of('0');
  const std::string digits(first_significant == std::string_view::npos
                               ? std::string_view("0")
                               : token.substr(first_significant));
  if (hexadecimal) {
    if (digits.size() > 8) return std::nullopt;
    const long long bits = std::stoll(digits, nullptr, 16);
    // "$FFFFFFFF" reads as 4294967295 and becomes -1, so "-$FFFFFFFF" gives 1.
    const long long as_signed = bits >= 0x80000000LL ? bits - 0x100000000LL : bits;
    long long value = negative ? -as_signed : as_signed;
    // Negating -2147483648 stays -2147483648 in 32 bits.
    if (value == 0x80000000LL) value = -0x80000000LL;
    return static_cast<std::int32_t>(value);
  }
  // Texts of ten digits compare as their numbers do. The limit applies to the magnitude, so
  // "-2147483648" is refused too.
  if (digits.size() > 10 || (digits.size() == 10 && digits > "2147483647")) return std::nullopt;
  const long long magnitude = std::stoll(digits);
  return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

}  // namespace triliza::fuzz
