/*
 * Parses a complete token into a 32-bit integer, stripping sign and "$" prefix before it
 * accumulates digits. A stray character, a missing digit or an excessive magnitude gives no value.
 */
#include "frame/integer_token.h"

namespace triliza {

namespace {

std::optional<unsigned> DigitValue(char c, unsigned base) {
  // 16 is outside both bases, so a character that is no digit fails the test below, as 'a' does in
  // base 10.
  unsigned value = 16;
  if (c >= '0' && c <= '9') value = static_cast<unsigned>(c - '0');
  if (c >= 'a' && c <= 'f') value = static_cast<unsigned>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') value = static_cast<unsigned>(c - 'A' + 10);
  if (value >= base) return std::nullopt;
  return value;
}

}  // namespace

std::optional<std::int32_t> ParseIntegerToken(std::string_view token) {
  bool negative = false;
  if (!token.empty() && (token.front() == '+' || token.front() == '-')) {
    negative = token.front() == '-';
    token.remove_prefix(1);
  }
  unsigned base = 10;
  // The limit applies before the sign, so "-2147483648" is rejected while "-$80000000" gives that
  // value.
  std::uint64_t limit = 2147483647;
  if (!token.empty() && token.front() == '$') {
    base = 16;
    limit = 0xFFFFFFFF;
    token.remove_prefix(1);
  }
  if (token.empty()) return std::nullopt;
  std::uint64_t magnitude = 0;
  for (char c : token) {
    const auto digit = DigitValue(c, base);
    if (!digit) return std::nullopt;
    magnitude = magnitude * base + *digit;
    // Checked after each digit, which keeps the 64-bit magnitude from overflowing however long the
    // token is.
    if (magnitude > limit) return std::nullopt;
  }
  // Two's complement throughout, so negating $80000000 wraps as the hexadecimal form asks.
  auto bits = static_cast<std::uint32_t>(magnitude);
  if (negative) bits = 0u - bits;
  return static_cast<std::int32_t>(bits);
}

}  // namespace triliza
