/*
 * Works out where the visible part of the screen starts after a resize, a cursor move or a view
 * key. Each request becomes a plain target row and column that may lie past an edge. The private
 * MoveTo then holds it inside the screen for the current size, so the cases need no edge checks.
 */
#include "frame/view.h"

#include <algorithm>

namespace triliza {

namespace {

// Rows, or with Shift columns, that one notch of the mouse wheel moves the view.
constexpr int kWheelStep = 3;

}  // namespace

void View::Resize(ViewSize size) {
  size_.columns = std::clamp(size.columns, 1, kScreenColumns);
  size_.rows = std::clamp(size.rows, 1, kScreenRows);
  // The clamp reads size_, so the new size must be stored first; growing from 60 to 80 columns
  // pulls origin column 20 back to 0.
  MoveTo(origin_.row, origin_.column);
}

void View::Follow(CellPos cell) {
  int row = origin_.row;
  int column = origin_.column;
  if (cell.row < row) row = cell.row;
  // With 10 rows shown from row 0, cell row 12 gives 12 - 10 + 1 = 3, putting the cell on the last
  // visible row.
  if (cell.row >= row + size_.rows) row = cell.row - size_.rows + 1;
  if (cell.column < column) column = cell.column;
  if (cell.column >= column + size_.columns) column = cell.column - size_.columns + 1;
  MoveTo(row, column);
}

void View::Apply(ViewKey key, bool control) {
  // A view one column wide halves to 0, which would leave Ctrl with Left or Right doing nothing.
  const int half_width = std::max(1, size_.columns / 2);
  const int last_column = kScreenColumns - size_.columns;
  const int last_row = kScreenRows - size_.rows;
  const int row = origin_.row;
  const int column = origin_.column;
  switch (key) {
    case ViewKey::Left:
      MoveTo(row, column - (control ? half_width : 1));
      break;
    case ViewKey::Right:
      MoveTo(row, column + (control ? half_width : 1));
      break;
    case ViewKey::Up:
      MoveTo(row - 1, column);
      break;
    case ViewKey::Down:
      MoveTo(row + 1, column);
      break;
    case ViewKey::PageUp:
      // From row 4 with 10 rows this asks for -6, which MoveTo turns into 0.
      MoveTo(row - size_.rows, column);
      break;
    case ViewKey::PageDown:
      MoveTo(row + size_.rows, column);
      break;
    case ViewKey::Home:
      if (control) {
        MoveTo(0, column);
      } else {
        MoveTo(row, 0);
      }
      break;
    case ViewKey::End:
      if (control) {
        MoveTo(last_row, column);
      } else {
        MoveTo(row, last_column);
      }
      break;
    case ViewKey::PageLeft:
      MoveTo(row, column - size_.columns);
      break;
    case ViewKey::PageRight:
      MoveTo(row, column + size_.columns);
      break;
    case ViewKey::WheelUp:
      MoveTo(row - kWheelStep, column);
      break;
    case ViewKey::WheelDown:
      MoveTo(row + kWheelStep, column);
      break;
    case ViewKey::WheelLeft:
      MoveTo(row, column - kWheelStep);
      break;
    case ViewKey::WheelRight:
      MoveTo(row, column + kWheelStep);
      break;
  }
}

void View::MoveTo(int row, int column) {
  origin_ = ClampOrigin({row, column}, size_);
}

}  // namespace triliza
