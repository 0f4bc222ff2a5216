#include "frame/screen.h"

#include <gtest/gtest.h>

#include <string>

namespace triliza {
namespace {

std::string RowText(const Screen& screen, int row) {
  const auto& cells = screen.row(row);
  std::string text(cells.begin(), cells.end());
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

void WriteAll(Screen& screen, const std::string& bytes) {
  for (char byte : bytes)
    screen.Write(static_cast<std::uint8_t>(byte));
}

TEST(Screen, LongTextWrapsIntoColumnZeroOfTheNextRow) {
  Screen screen;
  WriteAll(screen, std::string(80, 'a') + std::string(5, 'b'));
  EXPECT_EQ(RowText(screen, 0), std::string(80, 'a'));
  EXPECT_EQ(RowText(screen, 1), "bbbbb");
  EXPECT_EQ(screen.cursor(), (CellPos{1, 5}));
}

TEST(Screen, AFullRowThenALineEndLeavesAnEmptyRow) {
  Screen full;
  WriteAll(full, std::string(80, 'a') + "\r\n" + "b");
  EXPECT_EQ(RowText(full, 1), "");
  EXPECT_EQ(RowText(full, 2), "b");

  Screen short_row;
  WriteAll(short_row, std::string(79, 'a') + "\r\n" + "b");
  EXPECT_EQ(RowText(short_row, 1), "b");
}

TEST(Screen, ControlBytes) {
  Screen screen;
  WriteAll(screen, "ab\ncd\tef\x01\x1B");
  EXPECT_EQ(RowText(screen, 0), "abcdef");  // LF, TAB and other control bytes are not shown
  WriteAll(screen, "\rx");
  EXPECT_EQ(RowText(screen, 1), "x");  // CR alone starts a new row
  EXPECT_TRUE(screen.Write(7));
  EXPECT_EQ(screen.cursor(), (CellPos{1, 1}));  // the bell moves nothing
}

TEST(Screen, BackspaceBlanksTheCellToTheLeftButNeverLeavesTheRow) {
  Screen screen;
  WriteAll(screen, "abc\b");
  EXPECT_EQ(RowText(screen, 0), "ab");
  EXPECT_EQ(screen.cursor(), (CellPos{0, 2}));
  WriteAll(screen, std::string(78, 'x') + "\b\b");
  EXPECT_EQ(screen.cursor(), (CellPos{1, 0}));
  EXPECT_EQ(RowText(screen, 0).size(), 80u);
}

TEST(Screen, ScrollingDiscardsTheTopRowForGood) {
  Screen screen;
  for (int line = 0; line < 30; ++line)
    WriteAll(screen, "line" + std::to_string(line) + "\r\n");
  EXPECT_EQ(RowText(screen, 0), "line6");
  EXPECT_EQ(RowText(screen, 23), "line29");
  EXPECT_EQ(RowText(screen, 24), "");
  EXPECT_EQ(screen.cursor(), (CellPos{24, 0}));
}

TEST(Screen, TracksWhichRowsChanged) {
  Screen screen;
  screen.MarkDrawn();
  WriteAll(screen, "\r\nx");
  EXPECT_FALSE(screen.dirty(0));
  EXPECT_TRUE(screen.dirty(1));
  screen.MarkDrawn();
  for (int line = 0; line < 25; ++line)
    WriteAll(screen, "\r");
  EXPECT_TRUE(screen.dirty(0));  // a scroll moves every row
}

}  // namespace
}  // namespace triliza
