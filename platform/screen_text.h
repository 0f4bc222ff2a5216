// The screen as one text, the way screen readers take a terminal's screen: the 25 rows in order,
// joined by "\n", each row without its trailing blank cells (blank cells at the end of a row are
// indistinguishable from no text, and a reader would otherwise announce up to 80 spaces a row).
// The cursor's row alone keeps its cells before the cursor cell, blanks included, so that the caret
// offset is always the cursor cell's own: its row's start plus its column. One cell is one character; the windows' accessible
// objects (the desktop's and the Windows one) read the screen through this, free of any toolkit.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "frame/display.h"

namespace triliza {

// The character a cell shows: its Windows-1253 character, DEL as the house sign (as text screens
// of old showed it), a byte the code page leaves unassigned as U+FFFD.
char32_t CellCharacter(std::uint8_t cell);

using ScreenRows = std::array<ScreenRow, kScreenRows>;

class ScreenText {
 public:
  // What a range of the text is measured in. A word is a run of characters other than blanks and
  // line ends; "start" ranges run from one start to the next (a word with the blanks after it, a
  // line with its "\n"), "end" ranges from one end to the next (the blanks before a word, the
  // "\n" before a line).
  enum class Unit { Character, WordStart, WordEnd, LineStart, LineEnd };
  struct Range {
    int start = 0;
    int end = 0;
    friend bool operator==(const Range&, const Range&) = default;
  };

  ScreenText() : ScreenText(BlankRows(), {}) {}
  ScreenText(const ScreenRows& rows, CellPos cursor);

  const std::u32string& text() const { return text_; }
  int length() const { return static_cast<int>(text_.size()); }
  int RowStart(int row) const { return starts_[static_cast<std::size_t>(row)]; }
  std::u32string_view Row(int row) const;

  // The offset of a cell; a cell past the end of its row's text gives the row's end (its "\n").
  int OffsetOf(CellPos cell) const;
  // The cell of an offset, 0 to length(): a row's "\n" (or the end of the text) is the cell just
  // after the row's text.
  CellPos CellOf(int offset) const;
  CellPos cursor() const { return cursor_; }
  int caret() const { return OffsetOf(cursor_); }

  // The range of `unit` around `offset` (clamped into 0..length()).
  Range Around(int offset, Unit unit) const;

 private:
  static ScreenRows BlankRows();
  bool IsBoundary(int offset, Unit unit) const;
  bool InWord(int offset) const;

  std::u32string text_;
  std::array<int, kScreenRows> starts_{};
  CellPos cursor_;
};

// One change of the text, as an accessible text announces it: `text` removed, or inserted, at
// `offset`.
struct TextChange {
  enum class Kind { Delete, Insert };
  Kind kind = Kind::Insert;
  int offset = 0;
  std::u32string text;
  friend bool operator==(const TextChange&, const TextChange&) = default;
};

// The changes that turn `before` into `after`, row by row from the top, each row's changed span
// between what the row keeps at its start and at its end: a delete of the old span, then an insert
// of the new one. The offsets hold at the moment of each change, the rows above already changed.
std::vector<TextChange> RowChanges(const ScreenText& before, const ScreenText& after);

}  // namespace triliza
