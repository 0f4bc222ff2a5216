// Which part of the screen a smaller window shows, and how view keys and the cursor move it.
#pragma once

#include "frame/display.h"

namespace triliza {

class View {
 public:
  CellPos origin() const { return origin_; }
  ViewSize size() const { return size_; }

  // A new visible size, held to 1..80 by 1..25; the origin stays where it can.
  void Resize(ViewSize size);
  // Moves by the least amount that shows the cell. A view of the whole screen, held at the
  // origin, shows every cell already.
  void Track(CellPos cell) {
    if (size_ != ViewSize{}) Follow(cell);
  }
  // With `control`, Left and Right move by half the width, Home and End go to the first and the
  // last row; Ctrl changes no other key.
  void Apply(ViewKey key, bool control);
  // Moves to the origin asked for, held inside the screen.
  void MoveTo(CellPos origin) { MoveTo(origin.row, origin.column); }
  void Home() { origin_ = {}; }

 private:
  void Follow(CellPos cell);
  void MoveTo(int row, int column);

  CellPos origin_;
  ViewSize size_;
};

}  // namespace triliza
