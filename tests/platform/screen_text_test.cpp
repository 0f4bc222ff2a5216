#include "platform/screen_text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace triliza {
namespace {

ScreenRows Rows(std::initializer_list<std::string_view> lines) {
  ScreenRows rows;
  for (ScreenRow& row : rows)
    row.fill(' ');
  std::size_t index = 0;
  for (std::string_view line : lines) {
    std::copy(line.begin(), line.end(), rows[index++].begin());
  }
  return rows;
}

std::u32string Blank(int rows) {
  return std::u32string(static_cast<std::size_t>(rows), U'\n');
}

TEST(ScreenText, RowsAreJoinedWithoutTheirTrailingBlanks) {
  // "\xC1\xE8" is Windows-1253 for "Αθ"; DEL shows as the house sign.
  const ScreenText text(Rows({"Name:  ", "", "  a b  ", "\xC1\xE8\x7F"}), {10, 0});
  EXPECT_EQ(text.text(), U"Name:\n\n  a b\nΑθ⌂" + Blank(21));
  EXPECT_EQ(text.RowStart(2), 7);
  EXPECT_EQ(text.Row(2), U"  a b");
  EXPECT_EQ(text.Row(24), U"");
  EXPECT_EQ(ScreenText().text(), Blank(24));
}

// The caret names the cursor cell even when it rests after blanks, as after a prompt's colon and
// space; a full row is kept whole.
TEST(ScreenText, TheCursorRowKeepsItsCellsUpToTheCursor) {
  const struct {
    CellPos cursor;
    std::u32string first_row;
    int caret;
  } cases[] = {
      {{0, 0}, U"Name:", 0},
      {{0, 3}, U"Name:", 3},
      {{0, 6}, U"Name: ", 6},   // the cursor cell is the "\n" after the kept blank
      {{0, 79}, U"Name:" + std::u32string(74, U' '), 79},
      {{1, 2}, U"Name:", 8},
  };
  for (const auto& c : cases) {
    const ScreenText text(Rows({"Name:"}), c.cursor);
    EXPECT_EQ(text.Row(0), c.first_row) << c.cursor.row << "," << c.cursor.column;
    EXPECT_EQ(text.caret(), c.caret) << c.cursor.row << "," << c.cursor.column;
    EXPECT_EQ(text.CellOf(text.caret()), c.cursor);
  }
  const std::string full(80, 'x');
  EXPECT_EQ(ScreenText(Rows({full}), {}).Row(0).size(), 80u);
}

TEST(ScreenText, OffsetsAndCellsMapBothWays) {
  const ScreenText text(Rows({"ab", "", "cde"}), {});
  const struct {
    CellPos cell;
    int offset;
  } cases[] = {
      {{0, 0}, 0}, {{0, 1}, 1}, {{0, 2}, 2},  // the "\n" after "ab"
      {{1, 0}, 3}, {{2, 0}, 4}, {{2, 2}, 6}, {{24, 0}, text.length()},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text.OffsetOf(c.cell), c.offset) << c.cell.row << "," << c.cell.column;
    EXPECT_EQ(text.CellOf(c.offset), c.cell) << c.offset;
  }
  // A cell past a row's text is its "\n"; offsets out of range are held in.
  EXPECT_EQ(text.OffsetOf({0, 40}), 2);
  EXPECT_EQ(text.CellOf(-5), (CellPos{0, 0}));
  EXPECT_EQ(text.CellOf(text.length() + 5), (CellPos{24, 0}));
}

TEST(ScreenText, RangesAroundAnOffset) {
  using Unit = ScreenText::Unit;
  using Range = ScreenText::Range;
  // "Ann  vs Bob\n  x\n..." : offsets 0..10 the first row, 11 its "\n", 12..14 the second.
  const ScreenText text(Rows({"Ann  vs Bob", "  x"}), {});
  const int end = text.length();
  const struct {
    int offset;
    Unit unit;
    Range range;
  } cases[] = {
      {0, Unit::Character, {0, 1}},
      {3, Unit::Character, {3, 4}},
      {end, Unit::Character, {end, end}},
      {0, Unit::WordStart, {0, 5}},   // "Ann  "
      {4, Unit::WordStart, {0, 5}},   // a blank belongs to the word before it
      {5, Unit::WordStart, {5, 8}},   // "vs "
      {9, Unit::WordStart, {8, 14}},  // "Bob\n  " up to "x"
      {14, Unit::WordStart, {14, end}},
      {1, Unit::WordEnd, {0, 3}},     // "Ann"
      {3, Unit::WordEnd, {3, 7}},     // "  vs"
      {12, Unit::WordEnd, {11, 15}},  // "\n  x"
      {0, Unit::LineStart, {0, 12}},  // the first row and its "\n"
      {11, Unit::LineStart, {0, 12}},
      {12, Unit::LineStart, {12, 16}},
      {end, Unit::LineStart, {end, end}},
      {5, Unit::LineEnd, {0, 11}},
      {11, Unit::LineEnd, {11, 15}},  // "\n  x"
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text.Around(c.offset, c.unit), c.range)
        << "offset " << c.offset << " unit " << static_cast<int>(c.unit);
  }
}

// Applies the changes in order, each at its own offset, as a screen reader that mirrors the text
// would.
std::u32string Applied(std::u32string text, const std::vector<TextChange>& changes) {
  for (const TextChange& change : changes) {
    const auto at = static_cast<std::size_t>(change.offset);
    if (change.kind == TextChange::Kind::Delete) {
      EXPECT_EQ(text.substr(at, change.text.size()), change.text);
      text.erase(at, change.text.size());
    } else {
      text.insert(at, change.text);
    }
  }
  return text;
}

TEST(ScreenText, AnEchoIsOneInsertAndABackspaceOneDelete) {
  using Kind = TextChange::Kind;
  const ScreenText prompt(Rows({"Prompt", "Name: "}), {1, 6});
  const ScreenText typed(Rows({"Prompt", "Name: A"}), {1, 7});
  EXPECT_EQ(RowChanges(prompt, typed), (std::vector<TextChange>{{Kind::Insert, 13, U"A"}}));
  EXPECT_EQ(RowChanges(typed, prompt), (std::vector<TextChange>{{Kind::Delete, 13, U"A"}}));
  // Enter: the cursor goes to the next row, which changes no character.
  EXPECT_TRUE(RowChanges(typed, ScreenText(Rows({"Prompt", "Name: A"}), {2, 0})).empty());
  // A row written over: its changed span goes, the new one comes, the kept ends stay.
  const ScreenText replaced(Rows({"Prompt", "Nope: A"}), {1, 7});
  EXPECT_EQ(RowChanges(typed, replaced),
            (std::vector<TextChange>{{Kind::Delete, 8, U"am"}, {Kind::Insert, 8, U"op"}}));
}

// Whatever two screens are, the changes turn the text of one into the text of the other, with
// each offset right at the moment of its change.
TEST(ScreenText, TheChangesTurnOneScreenIntoTheOther) {
  std::mt19937 random(21);
  std::uniform_int_distribution<int> coin(0, 3);
  std::uniform_int_distribution<int> column(0, kScreenColumns - 1);
  std::uniform_int_distribution<int> row(0, kScreenRows - 1);
  const std::string_view cells = "ab \xC1";
  auto screen = [&] {
    ScreenRows rows;
    for (ScreenRow& cells_of_row : rows) {
      cells_of_row.fill(' ');
      if (coin(random) == 0) continue;
      const int length = column(random);
      for (int at = 0; at < length; ++at)
        cells_of_row[static_cast<std::size_t>(at)] =
            static_cast<std::uint8_t>(cells[static_cast<std::size_t>(coin(random))]);
    }
    return ScreenText(rows, {row(random), column(random)});
  };
  for (int round = 0; round < 200; ++round) {
    const ScreenText before = screen();
    const ScreenText after = screen();
    EXPECT_EQ(Applied(before.text(), RowChanges(before, after)), after.text()) << round;
  }
}

}  // namespace
}  // namespace triliza
