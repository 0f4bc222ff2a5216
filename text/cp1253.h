// Windows-1253 (Greek) and Unicode: the one table both directions are built from.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace triliza {

// The code point of a Windows-1253 byte, or nothing for the bytes the code page leaves unassigned.
constexpr std::optional<char32_t> Cp1253ToUnicode(std::uint8_t byte);

// The Windows-1253 byte of a code point, or nothing when the code page lacks it.
constexpr std::optional<std::uint8_t> UnicodeToCp1253(char32_t code_point);

// Windows-1253 text as UTF-8; an unassigned byte becomes U+FFFD.
std::string Cp1253ToUtf8(std::string_view text);

// Appends the UTF-8 form of Windows-1253 text, as Cp1253ToUtf8 gives it.
void AppendCp1253AsUtf8(std::string& out, std::string_view text);

// Appends the UTF-8 form of one code point.
void AppendUtf8(std::string& out, char32_t code_point);

namespace cp1253_detail {

// Code points of the bytes 0x80..0xFF; 0 marks an unassigned byte.
inline constexpr char32_t kHighHalf[128] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0,      0x2030, 0,      0x2039, 0,      0,      0,      0,       // 88
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0,      0x2122, 0,      0x203A, 0,      0,      0,      0,       // 98
    0x00A0, 0x0385, 0x0386, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,  // A0
    0x00A8, 0x00A9, 0,      0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x2015,  // A8
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x0384, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0388, 0x0389, 0x038A, 0x00BB, 0x038C, 0x00BD, 0x038E, 0x038F,  // B8
    0x0390, 0x0391, 0x0392, 0x0393, 0x0394, 0x0395, 0x0396, 0x0397,  // C0
    0x0398, 0x0399, 0x039A, 0x039B, 0x039C, 0x039D, 0x039E, 0x039F,  // C8
    0x03A0, 0x03A1, 0,      0x03A3, 0x03A4, 0x03A5, 0x03A6, 0x03A7,  // D0
    0x03A8, 0x03A9, 0x03AA, 0x03AB, 0x03AC, 0x03AD, 0x03AE, 0x03AF,  // D8
    0x03B0, 0x03B1, 0x03B2, 0x03B3, 0x03B4, 0x03B5, 0x03B6, 0x03B7,  // E0
    0x03B8, 0x03B9, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BE, 0x03BF,  // E8
    0x03C0, 0x03C1, 0x03C2, 0x03C3, 0x03C4, 0x03C5, 0x03C6, 0x03C7,  // F0
    0x03C8, 0x03C9, 0x03CA, 0x03CB, 0x03CC, 0x03CD, 0x03CE, 0,       // F8
};

}  // namespace cp1253_detail

constexpr std::optional<char32_t> Cp1253ToUnicode(std::uint8_t byte) {
  if (byte < 0x80) return char32_t{byte};
  const char32_t code_point = cp1253_detail::kHighHalf[byte - 0x80];
  if (code_point == 0) return std::nullopt;
  return code_point;
}

constexpr std::optional<std::uint8_t> UnicodeToCp1253(char32_t code_point) {
  if (code_point < 0x80) return static_cast<std::uint8_t>(code_point);
  for (unsigned index = 0; index < 128; ++index) {
    if (cp1253_detail::kHighHalf[index] == code_point)
      return static_cast<std::uint8_t>(0x80 + index);
  }
  return std::nullopt;
}

}  // namespace triliza
