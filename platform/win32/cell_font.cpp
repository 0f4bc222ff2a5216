/*
 * Asks for a Greek variant of the system's fixed font and measures its cell; the object owns the
 * font handle and deletes it at its end.
 */
#include "platform/win32/cell_font.h"

#include <algorithm>
#include <array>

namespace triliza {

CellFont::~CellFont() {
  if (font_ != nullptr) DeleteObject(font_);
}

void CellFont::Choose() {
  LOGFONTA wanted{};
  GetObjectA(GetStockObject(SYSTEM_FIXED_FONT), sizeof wanted, &wanted);
  wanted.lfCharSet = GREEK_CHARSET;
  wanted.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
  wanted.lfWidth = 0;
  font_ = CreateFontIndirectA(&wanted);

  const HDC screen = GetDC(nullptr);
  const HGDIOBJ before = SelectObject(screen, font_);
  TEXTMETRICA metrics{};
  GetTextMetricsA(screen, &metrics);
  std::array<INT, 256 - 32> widths{};
  int widest = metrics.tmAveCharWidth;
  // If the widths cannot be read, the average width stands.
  if (GetCharWidth32A(screen, 32, 255, widths.data()) != 0) {
    widest = *std::max_element(widths.begin(), widths.end());
  }
  // The font must leave the context before the destructor can delete it.
  SelectObject(screen, before);
  ReleaseDC(nullptr, screen);

  width_ = std::max(1, static_cast<int>(widest));
  height_ = std::max(1, static_cast<int>(metrics.tmHeight));
  ascent_ = std::clamp(static_cast<int>(metrics.tmAscent), 0, height_);
}

}  // namespace triliza
