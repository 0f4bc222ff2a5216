/*
 * Both Cell overloads find their element through one bounds-tested index, so a bad row or column
 * never reaches the array.
 */
#include "game/board.h"

#include "frame/fatal_error.h"

namespace triliza {

std::size_t Board::IndexOf(std::int32_t row, std::int32_t column) {
  if (row < kFirst || row > kLast) RaiseRangeError();
  if (column < kFirst || column > kLast) RaiseRangeError();
  // Row 2, column 3 gives 1 * 3 + 2 = 5; row 3, column 3 gives 8, the last element.
  return static_cast<std::size_t>((row - kFirst) * 3 + (column - kFirst));
}

ShortString& Board::Cell(std::int32_t row, std::int32_t column) {
  return cells_[IndexOf(row, column)];
}

const ShortString& Board::Cell(std::int32_t row, std::int32_t column) const {
  return cells_[IndexOf(row, column)];
}

}  // namespace triliza
