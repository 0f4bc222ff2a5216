// The fixed-pitch font the screen is drawn in, and the size of one cell in it.
#pragma once

#include <windows.h>

namespace triliza {

// The system's fixed-pitch font, asked for again with the Greek character set so that the
// Windows-1253 bytes of the screen draw as Greek whatever the system's code page. A cell is as
// wide as the widest character the screen can hold, bytes 32 to 255, and as high as the font;
// glyphs outside the code page (a substitute font may have very wide ones) do not count.
class CellFont {
 public:
  CellFont() = default;
  ~CellFont();
  CellFont(const CellFont&) = delete;
  CellFont& operator=(const CellFont&) = delete;

  // Picks the font and measures it; call once before the window is created.
  void Choose();

  HFONT handle() const { return font_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // From the top of a cell to the text baseline.
  int ascent() const { return ascent_; }

 private:
  HFONT font_ = nullptr;
  int width_ = 8;
  int height_ = 16;
  int ascent_ = 12;
};

}  // namespace triliza
