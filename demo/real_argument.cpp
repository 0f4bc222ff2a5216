/*
 * Converts the demo's reals from and to text. ReadBitsArgument looks for the hexadecimal prefix
 * first and hands other text to the decimal reader. BitsText writes the layout that
 * ReadBitsArgument takes, so a printed result can be given back as an argument bit for bit.
 */
#include "demo/real_argument.h"

#include <cstdint>

#include "langsupport/text_to_real.h"

namespace triliza::demo {

namespace {

constexpr std::size_t kSignExponentDigits = 4;
constexpr std::size_t kSignificandDigits = 16;
constexpr std::string_view kDigits = "0123456789ABCDEF";

constexpr bool IsHexPrefix(std::string_view text) {
  return text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
}

// The value of a run of hexadecimal digits, or nothing when one is not a digit.
std::optional<std::uint64_t> HexValue(std::string_view digits) {
  // Sixteen digits fill the 64 bits and a longer run would lose its first ones, so the caller
  // checks the length. "1A" gives 1, then 1 << 4 | 10 = 26.
  std::uint64_t value = 0;
  for (const char c : digits) {
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      return std::nullopt;
    }
    value = value << 4 | static_cast<std::uint64_t>(digit);
  }
  return value;
}

// Where a "0x" would stand in text that strtold reads: after white space and a sign.
std::string_view AfterSpaceAndSign(std::string_view text) {
  const std::size_t start = text.find_first_not_of(" \t\n\v\f\r");
  if (start == std::string_view::npos) return {};
  text.remove_prefix(start);
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) text.remove_prefix(1);
  return text;
}

void AppendHex(std::string& out, std::uint64_t value, std::size_t digits) {
  // Highest digit first: for four digits the shifts are 12, 8, 4 and 0. Testing before the
  // decrement lets the unsigned index stop at 0.
  for (std::size_t i = digits; i-- > 0;)
    out += kDigits[(value >> (4 * i)) & 0xF];
}

}  // namespace

std::optional<Extended> ReadRealText(std::string_view text) {
  const RealFromText read = TextToReal(text);
  // Text such as "1.5x" is refused because the number ends before the text does.
  if (read.length == 0 || read.length != text.size() || read.out_of_range) return std::nullopt;
  return read.value;
}

std::optional<Extended> ReadBitsArgument(std::string_view text) {
  if (!IsHexPrefix(text)) {
    // The forms of strtold include hexadecimal, so ReadRealText could otherwise take "-0x10" as a
    // number.
    if (IsHexPrefix(AfterSpaceAndSign(text))) return std::nullopt;
    return ReadRealText(text);
  }
  text.remove_prefix(2);
  if (text.size() != kSignExponentDigits + kSignificandDigits) return std::nullopt;
  const auto sign_exponent = HexValue(text.substr(0, kSignExponentDigits));
  const auto significand = HexValue(text.substr(kSignExponentDigits));
  if (!sign_exponent || !significand) return std::nullopt;
  // Four digits give at most 0xFFFF, so the cast loses nothing.
  return Extended::FromFields(static_cast<std::uint16_t>(*sign_exponent), *significand);
}

std::string BitsText(Extended value) {
  std::string text = "0x";
  AppendHex(text, value.sign_exponent(), kSignExponentDigits);
  AppendHex(text, value.significand(), kSignificandDigits);
  return text;
}

}  // namespace triliza::demo
