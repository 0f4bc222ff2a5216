#include "frame/screen.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace triliza {
namespace {

std::string RowText(const Screen& screen, int row) {
  const auto& cells = screen.row(row);
  std::string text(cells.begin(), cells.end());
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

TEST(Screen, LongTextWrapsIntoColumnZeroOfTheNextRow) {
  Screen screen;
  screen.Write(std::string(80, 'a') + std::string(5, 'b'));
  EXPECT_EQ(RowText(screen, 0), std::string(80, 'a'));
  EXPECT_EQ(RowText(screen, 1), "bbbbb");
  EXPECT_EQ(screen.cursor(), (CellPos{1, 5}));
}

TEST(Screen, AFullRowThenALineEndLeavesAnEmptyRow) {
  Screen full;
  full.Write(std::string(80, 'a') + "\r\n" + "b");
  EXPECT_EQ(RowText(full, 1), "");
  EXPECT_EQ(RowText(full, 2), "b");

  Screen short_row;
  short_row.Write(std::string(79, 'a') + "\r\n" + "b");
  EXPECT_EQ(RowText(short_row, 1), "b");
}

TEST(Screen, ControlBytes) {
  Screen screen;
  screen.Write("ab\ncd\tef\x01\x1B");
  EXPECT_EQ(RowText(screen, 0), "abcdef");  // LF, TAB and other control bytes are not shown
  screen.Write("\rx");
  EXPECT_EQ(RowText(screen, 1), "x");  // CR alone starts a new row
  EXPECT_EQ(screen.Write("\a\a"), 2);
  EXPECT_EQ(screen.cursor(), (CellPos{1, 1}));  // the bell moves nothing
}

// Printable runs are found several bytes at a time: a control byte ends the run wherever it
// falls in a text longer than two such steps, while spaces and bytes above 127 are printable.
TEST(Screen, AControlByteAnywhereInATextEndsItsRun) {
  const std::string text = "ab \xD9\xFF\x80 defghijklmnopq ";
  auto shown = [](std::string cells) { return cells.erase(cells.find_last_not_of(' ') + 1); };
  for (std::size_t at = 1; at < text.size(); ++at) {
    Screen new_line;
    new_line.Write(text.substr(0, at) + '\r' + text.substr(at));
    EXPECT_EQ(RowText(new_line, 0), shown(text.substr(0, at))) << at;
    EXPECT_EQ(RowText(new_line, 1), shown(text.substr(at))) << at;

    Screen ignored;  // byte 31, the highest control byte, shows nothing
    ignored.Write(text.substr(0, at) + '\x1F' + text.substr(at));
    EXPECT_EQ(RowText(ignored, 0), shown(text)) << at;
    EXPECT_EQ(ignored.cursor(), (CellPos{0, static_cast<int>(text.size())})) << at;
  }
}

TEST(Screen, BackspaceBlanksTheCellToTheLeftButNeverLeavesTheRow) {
  Screen screen;
  screen.Write("abc\b");
  EXPECT_EQ(RowText(screen, 0), "ab");
  EXPECT_EQ(screen.cursor(), (CellPos{0, 2}));
  screen.Write(std::string(78, 'x') + "\b\b");
  EXPECT_EQ(screen.cursor(), (CellPos{1, 0}));
  EXPECT_EQ(RowText(screen, 0).size(), 80u);
}

TEST(Screen, ScrollingDiscardsTheTopRowForGood) {
  Screen screen;
  for (int line = 0; line < 30; ++line)
    screen.Write("line" + std::to_string(line) + "\r\n");
  EXPECT_EQ(RowText(screen, 0), "line6");
  EXPECT_EQ(RowText(screen, 23), "line29");
  EXPECT_EQ(RowText(screen, 24), "");
  EXPECT_EQ(screen.cursor(), (CellPos{24, 0}));
}

// Rows as a mask, row 0 first: {1, 3} is rows 1 and 3.
Screen::RowMask Rows(std::initializer_list<int> rows) {
  Screen::RowMask mask = 0;
  for (int row : rows)
    mask |= Screen::RowMask{1} << row;
  return mask;
}

TEST(Screen, TracksWhichRowsChanged) {
  Screen screen;
  screen.Write("\r\nx");
  EXPECT_EQ(screen.changed_rows(), Rows({1}));
  screen.MarkDrawn();

  // Cells set to what they already hold change nothing; a blanked cell does.
  screen.Write("\r\r\r  \r");
  EXPECT_EQ(screen.changed_rows(), 0u);
  screen.Write("ab\b");
  EXPECT_EQ(screen.changed_rows(), Rows({5}));
  screen.MarkDrawn();

  // A clear changes only the rows that held something.
  screen.Clear();
  EXPECT_EQ(screen.changed_rows(), Rows({1, 5}));
  screen.MarkDrawn();
  screen.Clear();
  EXPECT_EQ(screen.changed_rows(), 0u);

  screen.MarkAllChanged();
  EXPECT_EQ(screen.changed_rows(), Screen::kAllRows);
}

TEST(Screen, AScrollChangesTheRowsThatHeldSomethingAndThoseBelowThem) {
  Screen screen;
  screen.Write("\r\r\r\rx");
  for (int line = 4; line < 23; ++line)
    screen.Write("\r");
  screen.Write("y\r");  // row 23 holds "y", the cursor is on the bottom row
  screen.MarkDrawn();
  screen.Write("\r");  // "x" moves from row 4 to 3, "y" from 23 to 22
  EXPECT_EQ(RowText(screen, 3), "x");
  EXPECT_EQ(RowText(screen, 22), "y");
  EXPECT_EQ(screen.changed_rows(), Rows({3, 4, 22, 23}));
  screen.MarkDrawn();
  for (int line = 0; line < 25; ++line)
    screen.Write("\r");
  EXPECT_EQ(RowText(screen, 0), "");
  screen.MarkDrawn();
  screen.Write("\r");  // nothing left to move
  EXPECT_EQ(screen.changed_rows(), 0u);
}

}  // namespace
}  // namespace triliza
