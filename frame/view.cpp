#include "frame/view.h"

#include <algorithm>

namespace triliza {

void View::Resize(ViewSize size) {
  size_.columns = std::clamp(size.columns, 1, kScreenColumns);
  size_.rows = std::clamp(size.rows, 1, kScreenRows);
  MoveTo(origin_.row, origin_.column);
}

void View::Follow(CellPos cell) {
  int row = origin_.row;
  int column = origin_.column;
  if (cell.row < row) row = cell.row;
  if (cell.row >= row + size_.rows) row = cell.row - size_.rows + 1;
  if (cell.column < column) column = cell.column;
  if (cell.column >= column + size_.columns) column = cell.column - size_.columns + 1;
  MoveTo(row, column);
}

void View::Apply(ViewKey key) {
  const int half_width = std::max(1, size_.columns / 2);
  const int last_column = kScreenColumns - size_.columns;
  const int last_row = kScreenRows - size_.rows;
  const int row = origin_.row;
  const int column = origin_.column;
  switch (key) {
    case ViewKey::Left:
      MoveTo(row, column - 1);
      break;
    case ViewKey::Right:
      MoveTo(row, column + 1);
      break;
    case ViewKey::Up:
      MoveTo(row - 1, column);
      break;
    case ViewKey::Down:
      MoveTo(row + 1, column);
      break;
    case ViewKey::PageUp:
      MoveTo(row - size_.rows, column);
      break;
    case ViewKey::PageDown:
      MoveTo(row + size_.rows, column);
      break;
    case ViewKey::CtrlLeft:
      MoveTo(row, column - half_width);
      break;
    case ViewKey::CtrlRight:
      MoveTo(row, column + half_width);
      break;
    case ViewKey::Home:
      MoveTo(row, 0);
      break;
    case ViewKey::End:
      MoveTo(row, last_column);
      break;
    case ViewKey::CtrlHome:
      MoveTo(0, column);
      break;
    case ViewKey::CtrlEnd:
      MoveTo(last_row, column);
      break;
    case ViewKey::PageLeft:
      MoveTo(row, column - size_.columns);
      break;
    case ViewKey::PageRight:
      MoveTo(row, column + size_.columns);
      break;
  }
}

void View::MoveTo(int row, int column) {
  origin_.row = std::clamp(row, 0, kScreenRows - size_.rows);
  origin_.column = std::clamp(column, 0, kScreenColumns - size_.columns);
}

}  // namespace triliza
