// The font of the window's cells: the desktop's monospace font with a Greek fallback, the size of
// one cell, and rows of cells laid out so that every character sits in its own cell.
#pragma once

#include <gtk/gtk.h>

#include <string>
#include <string_view>

#include "frame/display.h"

namespace triliza {

struct CellMetrics {
  int width = 1;  // as wide as the widest character of the code page
  int height = 1;
  int baseline = 1;  // from the top of the cell
};

// The desktop's monospace font ("Monospace 11" without a desktop setting), with a font that has
// Greek behind it; `points` 0 keeps the desktop's size.
PangoFontDescription* NewCellFont(int points);

CellMetrics MeasureCells(PangoContext* context, const PangoFontDescription* font);

// UTF-8 of Windows-1253 text, each byte the character a cell shows (CellCharacter).
std::string CellText(const std::uint8_t* bytes, std::size_t length);
inline std::string CellText(std::string_view text) {
  return CellText(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

// A layout of one row whose every character is placed in a cell `metrics.width` wide.
PangoLayout* NewRowLayout(PangoContext* context, const PangoFontDescription* font,
                          const CellMetrics& metrics, const ScreenRow& cells);

}  // namespace triliza
