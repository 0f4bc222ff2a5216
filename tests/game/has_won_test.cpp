/*
 * Checks HasWon, which says whether a symbol fills a line of the board, and the indexing rules of
 * Board::Cell. Boards are built from nine-character strings by BoardOf, or by FilledWith where one
 * cell value has to fill the whole board. ExpectRangeError serves the Board tests near the end,
 * where a bad index must raise a FatalError.
 */
#include "game/has_won.h"

#include <gtest/gtest.h>

#include <array>
#include <string_view>

#include "frame/fatal_error.h"
#include "game/board.h"

namespace triliza {
namespace {

const ShortString kO("\xCF");  // Greek capital omicron
const ShortString kX("\xD7");  // Greek capital chi
const ShortString kEmpty("-");

// Rows top to bottom: 'O' and 'X' are the players' symbols, '-' an empty cell.
Board BoardOf(std::string_view rows) {
  Board board;
  for (std::int32_t row = 1; row <= 3; ++row) {
    for (std::int32_t column = 1; column <= 3; ++column) {
      // Cell counts from 1 and the string from 0: row 2, column 3 reads index (2 - 1) * 3 + 3 - 1
      // = 5. The string must hold nine characters, since operator[] of a string_view checks
      // nothing.
      const char mark = rows[static_cast<std::size_t>((row - 1) * 3 + column - 1)];
      board.Cell(row, column) = mark == 'O' ? kO : mark == 'X' ? kX : kEmpty;
    }
  }
  return board;
}

Board FilledWith(const ShortString& cell) {
  Board board;
  for (std::int32_t row = 1; row <= 3; ++row) {
    for (std::int32_t column = 1; column <= 3; ++column)
      board.Cell(row, column) = cell;
  }
  return board;
}

TEST(HasWon, EachLineAlone) {
  for (const char* line : {"OOO------", "---OOO---", "------OOO", "O--O--O--", "-O--O--O-",
                           "--O--O--O", "O---O---O", "--O-O-O--"}) {
    const Board board = BoardOf(line);
    EXPECT_TRUE(HasWon(board, kO)) << line;
    EXPECT_FALSE(HasWon(board, kX)) << line;  // only the symbol asked about counts
  }
}

TEST(HasWon, NoCompleteLine) {
  // The last board has O in the four corners and X in the centre, so both diagonals stay one
  // short.
  for (const char* rows : {"---------", "OO-XX-O--", "OXOOXXXOO", "XO-OX-OXO", "O-O-X-O-O"}) {
    const Board board = BoardOf(rows);
    EXPECT_FALSE(HasWon(board, kO)) << rows;
    EXPECT_FALSE(HasWon(board, kX)) << rows;
  }
}

// The routine has no notion of an empty cell: a board of "-" is a win for "-".
TEST(HasWon, EmptySymbolOnAnEmptyBoard) {
  EXPECT_TRUE(HasWon(BoardOf("---------"), kEmpty));
}

TEST(HasWon, TwoLinesAtOnce) {
  // In order: row and diagonal, row and column, both diagonals, middle row and middle column.
  for (const char* rows : {"OOOXO-X-O", "OOOOXXO-X", "O-O-O-O-O", "XOXOOOXOX"}) {
    EXPECT_TRUE(HasWon(BoardOf(rows), kO)) << rows;
  }
}

TEST(HasWon, OtherPlayersLine) {
  EXPECT_FALSE(HasWon(BoardOf("XXXOO----"), kO));
  EXPECT_TRUE(HasWon(BoardOf("XXXOO----"), kX));
}

// Cells compare as whole short strings: no trimming, no case folding.
TEST(HasWon, CellsMustEqualTheSymbolExactly) {
  const ShortString with_space("\xCF ");
  const ShortString twice("\xCF\xCF");
  const ShortString small_omicron("\xEF");
  const ShortString latin_o("O");
  for (const ShortString* cell : {&with_space, &twice, &small_omicron, &latin_o}) {
    EXPECT_FALSE(HasWon(FilledWith(*cell), kO)) << cell->view();
  }
  EXPECT_TRUE(HasWon(FilledWith(with_space), with_space));
}

TEST(HasWon, LeavesTheCallersBoardAlone) {
  Board board = BoardOf("OXOXOXO--");
  const Board before = board;
  EXPECT_TRUE(HasWon(board, kO));
  for (std::int32_t row = 1; row <= 3; ++row) {
    for (std::int32_t column = 1; column <= 3; ++column) {
      EXPECT_EQ(board.Cell(row, column), before.Cell(row, column)) << row << ',' << column;
    }
  }
}

void ExpectRangeError(std::int32_t row, std::int32_t column) {
  const Board board = BoardOf("---------");
  try {
    static_cast<void>(board.Cell(row, column));
  } catch (const FatalError& error) {
    EXPECT_EQ(error.kind, ErrorKind::ERangeError);
    EXPECT_EQ(error.message, "Range check error");
    // Leaves before the failure below, which is for a Cell that returns normally.
    return;
  }
  ADD_FAILURE() << "no range error for " << row << ',' << column;
}

// The pair 0,4 would give offset (0 - 1) * 3 + 4 - 1 = 0, inside the nine cells, so checking the
// combined offset is not enough: row and column need their own checks.
TEST(Board, IndexesOutsideOneToThreeRaiseRangeError) {
  const struct {
    std::int32_t row, column;
  } cases[] = {{0, 1}, {4, 1}, {-1, 2}, {1, 0}, {1, 4}, {3, INT32_MIN}, {INT32_MAX, 3}, {0, 4}};
  for (const auto& c : cases)
    ExpectRangeError(c.row, c.column);
}

TEST(Board, RowComesBeforeColumn) {
  Board board;
  board.Cell(1, 2) = kO;
  board.Cell(2, 1) = kX;
  EXPECT_EQ(board.Cell(1, 2), kO);
  EXPECT_EQ(board.Cell(2, 1), kX);
  // Cells of a new Board are empty strings, not "-".
  EXPECT_TRUE(board.Cell(1, 1).empty());
  EXPECT_TRUE(board.Cell(3, 3).empty());
}

}  // namespace
}  // namespace triliza
