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
  cursor_ = {};
  dirty_.set();
}

bool Screen::Write(std::uint8_t byte) {
  if (byte >= 32) {
    rows_[static_cast<std::size_t>(cursor_.row)][static_cast<std::size_t>(cursor_.column)] = byte;
    dirty_.set(static_cast<std::size_t>(cursor_.row));
    if (++cursor_.column == kScreenColumns) NewLine();
  } else if (byte == kEnter) {
    NewLine();
  } else if (byte == kBackspace) {
    if (cursor_.column > 0) {
      --cursor_.column;
      rows_[static_cast<std::size_t>(cursor_.row)][static_cast<std::size_t>(cursor_.column)] =
          kBlank;
      dirty_.set(static_cast<std::size_t>(cursor_.row));
    }
  } else if (byte == kBell) {
    return true;
  }
  return false;
}

// On the bottom row the screen moves up; nothing above the top row survives.
void Screen::NewLine() {
  cursor_.column = 0;
  if (cursor_.row < kScreenRows - 1) {
    ++cursor_.row;
    return;
  }
  std::rotate(rows_.begin(), rows_.begin() + 1, rows_.end());
  rows_.back().fill(kBlank);
  dirty_.set();
}

}  // namespace triliza
