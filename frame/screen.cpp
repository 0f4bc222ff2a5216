#include "frame/screen.h"

#include <algorithm>

#include "text/control_bytes.h"

namespace triliza {

namespace {
constexpr std::uint8_t kBlank = ' ';
}  // namespace

void Screen::Clear() {
  for (auto& cells : rows_)
    cells.fill(kBlank);
  changed_ |= inked_;
  inked_ = 0;
  cursor_ = {};
}

void Screen::SetCell(int column, std::uint8_t byte) {
  auto& cell = rows_[static_cast<std::size_t>(cursor_.row)][static_cast<std::size_t>(column)];
  if (cell == byte) return;
  cell = byte;
  changed_ |= Bit(cursor_.row);
  if (byte != kBlank) inked_ |= Bit(cursor_.row);
}

bool Screen::Write(std::uint8_t byte) {
  if (byte >= 32) {
    SetCell(cursor_.column, byte);
    if (++cursor_.column == kScreenColumns) NewLine();
  } else if (byte == kEnter) {
    NewLine();
  } else if (byte == kBackspace) {
    if (cursor_.column > 0) SetCell(--cursor_.column, kBlank);
  } else if (byte == kBell) {
    return true;
  }
  return false;
}

// On the bottom row the screen moves up; nothing above the top row survives. A row changes when
// it or the row below it may hold ink.
void Screen::NewLine() {
  cursor_.column = 0;
  if (cursor_.row < kScreenRows - 1) {
    ++cursor_.row;
    return;
  }
  std::rotate(rows_.begin(), rows_.begin() + 1, rows_.end());
  rows_.back().fill(kBlank);
  const RowMask moved_up = inked_ >> 1;
  changed_ |= inked_ | moved_up;
  inked_ = moved_up;
}

}  // namespace triliza
