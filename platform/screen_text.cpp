/*
 * Flattens the screen's cells into one string and maps between cells and offsets in it. The
 * constructor fills the text and the table of row starts together, and the lookups rest on that
 * table: Row cuts a row out, OffsetOf and CellOf convert both ways, and Around walks the text for
 * unit boundaries. RowChanges compares two such texts row by row.
 */
#include "platform/screen_text.h"

#include <algorithm>

#include "text/control_bytes.h"
#include "text/cp1253.h"

namespace triliza {

char32_t CellCharacter(std::uint8_t cell) {
  return cell == kDelete ? U'\u2302' : Cp1253ToUnicode(cell).value_or(U'\uFFFD');
}

ScreenRows ScreenText::BlankRows() {
  ScreenRows rows;
  for (ScreenRow& row : rows)
    row.fill(' ');
  return rows;
}

ScreenText::ScreenText(const ScreenRows& rows, CellPos cursor) : cursor_(cursor) {
  text_.reserve(kScreenRows * (kScreenColumns + 1));
  for (int row = 0; row < kScreenRows; ++row) {
    const ScreenRow& cells = rows[static_cast<std::size_t>(row)];
    const auto last = std::find_if(cells.rbegin(), cells.rend(),
                                   [](std::uint8_t cell) { return cell != ' '; });
    int kept = static_cast<int>(cells.rend() - last);
    // With "ab" in the row and the cursor at column 5, kept grows from 2 to 5, so three blanks
    // stay. The inner min keeps the copying loop within the row.
    if (row == cursor.row) kept = std::max(kept, std::min(cursor.column, kScreenColumns));
    if (row > 0) text_ += U'\n';
    starts_[static_cast<std::size_t>(row)] = length();
    for (int column = 0; column < kept; ++column)
      text_ += CellCharacter(cells[static_cast<std::size_t>(column)]);
  }
}

std::u32string_view ScreenText::Row(int row) const {
  const int start = RowStart(row);
  // The next row starts just past this row's "\n", hence the -1; the last row has no "\n".
  const int end = row + 1 < kScreenRows ? RowStart(row + 1) - 1 : length();
  return std::u32string_view(text_).substr(static_cast<std::size_t>(start),
                                           static_cast<std::size_t>(end - start));
}

int ScreenText::OffsetOf(CellPos cell) const {
  const int row = std::clamp(cell.row, 0, kScreenRows - 1);
  return RowStart(row) + std::clamp(cell.column, 0, static_cast<int>(Row(row).size()));
}

CellPos ScreenText::CellOf(int offset) const {
  offset = std::clamp(offset, 0, length());
  // Finds the first row starting after the offset; the one before it holds the offset. Starts 0,
  // 3, 4 and offset 3 give row 1. As starts_[0] is 0 and the offset is not negative, the row is
  // never -1.
  const auto after = std::upper_bound(starts_.begin(), starts_.end(), offset);
  const int row = static_cast<int>(after - starts_.begin()) - 1;
  return {row, offset - RowStart(row)};
}

bool ScreenText::InWord(int offset) const {
  // Offsets outside the text count as blanks, so a word at either end of the text still has its
  // boundary.
  if (offset < 0 || offset >= length()) return false;
  const char32_t character = text_[static_cast<std::size_t>(offset)];
  return character != U' ' && character != U'\n';
}

bool ScreenText::IsBoundary(int offset, Unit unit) const {
  switch (unit) {
    case Unit::Character:
      return true;
    case Unit::WordStart:
      return InWord(offset) && !InWord(offset - 1);
    case Unit::WordEnd:
      return InWord(offset - 1) && !InWord(offset);
    case Unit::LineStart:
      return offset == 0 || text_[static_cast<std::size_t>(offset - 1)] == U'\n';
    case Unit::LineEnd:
      return offset == length() || text_[static_cast<std::size_t>(offset)] == U'\n';
  }
  return false;
}

// Searches back from the offset, itself included, then forward from the next one; the text's ends
// serve where no boundary is found. In a text starting "ab  cd", WordStart at offset 3 gives 0 to
// 4.
ScreenText::Range ScreenText::Around(int offset, Unit unit) const {
  offset = std::clamp(offset, 0, length());
  if (unit == Unit::Character) return {offset, std::min(offset + 1, length())};
  Range range{0, length()};
  for (int at = offset; at > 0; --at) {
    if (IsBoundary(at, unit)) {
      range.start = at;
      break;
    }
  }
  for (int at = offset + 1; at < length(); ++at) {
    if (IsBoundary(at, unit)) {
      range.end = at;
      break;
    }
  }
  return range;
}

std::vector<TextChange> RowChanges(const ScreenText& before, const ScreenText& after) {
  std::vector<TextChange> changes;
  for (int row = 0; row < kScreenRows; ++row) {
    const std::u32string_view old_row = before.Row(row);
    const std::u32string_view new_row = after.Row(row);
    if (old_row == new_row) continue;
    const std::size_t shorter = std::min(old_row.size(), new_row.size());
    std::size_t kept_start = 0;
    while (kept_start < shorter && old_row[kept_start] == new_row[kept_start])
      ++kept_start;
    std::size_t kept_end = 0;
    // The bound keeps the common end from overlapping the common start. For "aa" becoming "aaa",
    // kept_start is 2 and kept_end stays 0, so one "a" is inserted at column 2.
    while (kept_end < shorter - kept_start &&
           old_row[old_row.size() - 1 - kept_end] == new_row[new_row.size() - 1 - kept_end])
      ++kept_end;
    const int offset = after.RowStart(row) + static_cast<int>(kept_start);
    const std::u32string_view removed =
        old_row.substr(kept_start, old_row.size() - kept_start - kept_end);
    const std::u32string_view inserted =
        new_row.substr(kept_start, new_row.size() - kept_start - kept_end);
    if (!removed.empty())
      changes.push_back({TextChange::Kind::Delete, offset, std::u32string(removed)});
    if (!inserted.empty())
      changes.push_back({TextChange::Kind::Insert, offset, std::u32string(inserted)});
  }
  return changes;
}

}  // namespace triliza
