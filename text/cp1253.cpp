/*
 * Encodes code points as UTF-8 and converts Windows-1253 text through them, copying ASCII runs
 * whole and looking up each higher byte.
 */
#include "text/cp1253.h"

namespace triliza {

void AppendUtf8(std::string& out, char32_t code_point) {
  auto put = [&out](char32_t bits) { out.push_back(static_cast<char>(bits)); };
  if (code_point < 0x80) {
    put(code_point);
  } else if (code_point < 0x800) {
    // U+0391 becomes 0xCE 0x91: the top bits give 0x0E, the low six 0x11.
    put(0xC0 | (code_point >> 6));
    put(0x80 | (code_point & 0x3F));
  } else if (code_point < 0x10000) {
    put(0xE0 | (code_point >> 12));
    put(0x80 | ((code_point >> 6) & 0x3F));
    put(0x80 | (code_point & 0x3F));
  } else {
    put(0xF0 | (code_point >> 18));
    put(0x80 | ((code_point >> 12) & 0x3F));
    put(0x80 | ((code_point >> 6) & 0x3F));
    put(0x80 | (code_point & 0x3F));
  }
}

void AppendCp1253AsUtf8(std::string& out, std::string_view text) {
  while (!text.empty()) {
    // A run of ASCII is the same in both, and goes in one piece.
    std::size_t ascii = 0;
    // Where char is signed, a high byte is negative and would pass for ASCII without the cast.
    while (ascii < text.size() && static_cast<std::uint8_t>(text[ascii]) < 0x80)
      ++ascii;
    out.append(text.substr(0, ascii));
    text.remove_prefix(ascii);
    if (text.empty()) return;
    AppendUtf8(out, Cp1253ToUnicode(static_cast<std::uint8_t>(text.front())).value_or(U'\uFFFD'));
    text.remove_prefix(1);
  }
}

std::string Cp1253ToUtf8(std::string_view text) {
  std::string out;
  // Greek letters take two bytes; a text full of three-byte characters still makes the string
  // grow.
  out.reserve(text.size() * 2);
  AppendCp1253AsUtf8(out, text);
  return out;
}

}  // namespace triliza
