/*
 * Converts characters one by one with wcrtomb, so one that cannot be encoded costs a single '?',
 * not the text.
 */
#include "platform/tty/tty_locale_text.h"

#include <array>
#include <climits>
#include <cwchar>

namespace triliza {

std::string TtyLocaleText::Bytes(std::u32string_view text) const {
  std::string bytes;
  std::mbstate_t state{};
  std::array<char, MB_LEN_MAX> encoded{};
  for (const char32_t code_point : text) {
    const std::size_t length = std::wcrtomb(encoded.data(), Shown(code_point), &state);
    if (length == static_cast<std::size_t>(-1)) {
      bytes += '?';
      // A failed conversion leaves the shift state unspecified; the next character starts afresh.
      state = {};
    } else {
      bytes.append(encoded.data(), length);
    }
  }
  return bytes;
}

// A trial encoding: the bytes are dropped, and only whether it succeeded matters.
wchar_t TtyLocaleText::ShownInCodeset(char32_t code_point) {
  std::array<char, MB_LEN_MAX> encoded{};
  std::mbstate_t state{};
  if (std::wcrtomb(encoded.data(), static_cast<wchar_t>(code_point), &state) ==
      static_cast<std::size_t>(-1)) {
    return L'?';
  }
  return static_cast<wchar_t>(code_point);
}

}  // namespace triliza
