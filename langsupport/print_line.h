// Turns the values of one output statement into the text of one line.
#pragma once

#include <cstdint>
#include <span>

#include "langsupport/extended.h"
#include "langsupport/short_string.h"
#include "text/win1253_literal.h"

namespace triliza {

// What a print item holds. An item may carry a code outside this list; it prints as nothing.
enum class ValueKind : std::uint8_t { Integer = 0, Boolean = 1, Char = 2, Real = 3, String = 4 };

// One value of an output statement. Integer, Boolean and Char items hold their value (Boolean and
// Char in the low byte); Real and String items refer to a value that the caller keeps alive for
// the duration of the call.
struct PrintItem {
  std::int32_t Value = 0;
  const Extended* RealValue = nullptr;
  const ShortString* StringValue = nullptr;
  ValueKind Kind = ValueKind::Integer;
};

constexpr PrintItem IntegerItem(std::int32_t value) {
  return {value, nullptr, nullptr, ValueKind::Integer};
}
constexpr PrintItem BooleanItem(bool value) {
  return {value ? 1 : 0, nullptr, nullptr, ValueKind::Boolean};
}
constexpr PrintItem CharItem(char value) {
  return {static_cast<std::uint8_t>(value), nullptr, nullptr, ValueKind::Char};
}
constexpr PrintItem RealItem(const Extended& value) {
  return {0, &value, nullptr, ValueKind::Real};
}
constexpr PrintItem StringItem(const ShortString& value) {
  return {0, nullptr, &value, ValueKind::String};
}

inline constexpr auto TrueText = Win1253(u8"ΑΛΗΘΗΣ");
inline constexpr auto FalseText = Win1253(u8"ΨΕΥΔΗΣ");
inline constexpr char ItemSeparator = ' ';

// Each item's text followed by one space, the whole cut to its first 255 characters.
ShortString PrintLine(std::span<const PrintItem> items);

}  // namespace triliza
