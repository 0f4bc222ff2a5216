/*
 * Tests the board's eight lines against one symbol: rows and columns share a loop, the two
 * diagonals follow it.
 */
#include "game/has_won.h"

#include "langsupport/loop_continues.h"

namespace triliza {

// The symbol must not be the empty cell's text, or a freshly filled board would count as won.
bool HasWon(Board board, ShortString symbol) {
  bool row_flag = false;
  bool column_flag = false;
  bool main_diagonal_flag = false;
  bool anti_diagonal_flag = false;
  // Every line is examined, however early one is found complete.
  std::int32_t i = 0;
  CountedLoop(i, 1, 3, 1, [&] {
    if (board.Cell(i, 1) == symbol && board.Cell(i, 2) == symbol && board.Cell(i, 3) == symbol) {
      row_flag = true;
    }
    // Here i is the column: i = 2 tests (1, 2), (2, 2) and (3, 2).
    if (board.Cell(1, i) == symbol && board.Cell(2, i) == symbol && board.Cell(3, i) == symbol) {
      column_flag = true;
    }
  });
  if (board.Cell(1, 1) == symbol && board.Cell(2, 2) == symbol && board.Cell(3, 3) == symbol) {
    main_diagonal_flag = true;
  }
  if (board.Cell(1, 3) == symbol && board.Cell(2, 2) == symbol && board.Cell(3, 1) == symbol) {
    anti_diagonal_flag = true;
  }
  return row_flag || column_flag || main_diagonal_flag || anti_diagonal_flag;
}

}  // namespace triliza
