// Greek text written readably in UTF-8 source, stored as Windows-1253 bytes at compile time.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "text/cp1253.h"

namespace triliza {

template <std::size_t Capacity>
struct Win1253Text {
  std::array<char, Capacity> bytes{};
  std::size_t size = 0;

  constexpr std::string_view view() const { return {bytes.data(), size}; }
  constexpr operator std::string_view() const { return view(); }
};

namespace win1253_detail {
// Only reached while a literal is being converted; a call is not a constant expression, so a bad
// literal is refused at compile time.
inline void NotInWindows1253() {}
inline void MalformedUtf8() {}
}  // namespace win1253_detail

// Converts a UTF-8 literal; a character that Windows-1253 lacks stops the build.
template <std::size_t N>
consteval Win1253Text<N> Win1253(const char8_t (&utf8)[N]) {
  Win1253Text<N> text;
  std::size_t at = 0;
  while (at + 1 < N) {  // the last element is the literal's terminating NUL
    const unsigned lead = utf8[at];
    char32_t code_point = 0;
    std::size_t length = 1;
    if (lead < 0x80) {
      code_point = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      code_point = lead & 0x1F;
      length = 2;
    } else if ((lead & 0xF0) == 0xE0) {
      code_point = lead & 0x0F;
      length = 3;
    } else {
      win1253_detail::MalformedUtf8();
    }
    for (std::size_t k = 1; k < length; ++k)
      code_point = (code_point << 6) | (utf8[at + k] & 0x3F);
    at += length;
    const auto byte = UnicodeToCp1253(code_point);
    if (!byte) win1253_detail::NotInWindows1253();
    text.bytes[text.size++] = static_cast<char>(*byte);
  }
  return text;
}

}  // namespace triliza
