#include "frame/screen.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "text/control_bytes.h"

namespace triliza {

namespace {

constexpr std::uint8_t kBlank = ' ';

// How many of the first `limit` bytes are printable (32 and above) before the first control
// byte. Eight bytes at a time: in (word - 0x20 in each byte) & ~word, the top bit of a byte is
// set where the byte is below 32, and no lower byte is marked falsely, so the lowest mark is the
// first control byte.
std::size_t PrintableRun(const char* bytes, std::size_t limit) {
  static_assert(std::endian::native == std::endian::little, "the first byte is the lowest");
  constexpr std::uint64_t kEachByte = 0x0101010101010101;
  std::size_t run = 0;
  for (; run + 8 <= limit; run += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes + run, sizeof word);
    const std::uint64_t below = (word - kEachByte * 0x20) & ~word & (kEachByte * 0x80);
    if (below != 0) return run + static_cast<std::size_t>(std::countr_zero(below) / 8);
  }
  while (run < limit && static_cast<std::uint8_t>(bytes[run]) >= 32)
    ++run;
  return run;
}

}  // namespace

void Screen::Clear() {
  for (auto& cells : rows_)
    cells.fill(kBlank);
  changed_ |= inked_;
  inked_ = 0;
  cursor_ = {};
}

void Screen::BlankCell(int column) {
  auto& cell = rows_[static_cast<std::size_t>(cursor_.row)][static_cast<std::size_t>(column)];
  if (cell == kBlank) return;
  cell = kBlank;
  changed_ |= Bit(cursor_.row);
}

void Screen::PutOnRow(std::string_view bytes) {
  auto* cells = rows_[static_cast<std::size_t>(cursor_.row)].data() + cursor_.column;
  if (std::memcmp(cells, bytes.data(), bytes.size()) != 0) {
    std::memcpy(cells, bytes.data(), bytes.size());
    changed_ |= Bit(cursor_.row);
    inked_ |= Bit(cursor_.row);  // a row that changed holds ink now, or held it before
  }
  cursor_.column += static_cast<int>(bytes.size());
  if (cursor_.column == kScreenColumns) NewLine();
}

int Screen::Write(std::string_view bytes) {
  int bells = 0;
  while (!bytes.empty()) {
    const auto byte = static_cast<std::uint8_t>(bytes.front());
    if (byte >= 32) {
      // The printable run up to the next control byte or the end of the row, in one go.
      const std::size_t limit =
          std::min(bytes.size(), static_cast<std::size_t>(kScreenColumns - cursor_.column));
      const std::size_t run = PrintableRun(bytes.data(), limit);
      PutOnRow(bytes.substr(0, run));
      bytes.remove_prefix(run);
      continue;
    }
    if (byte == kEnter) {
      NewLine();
    } else if (byte == kBackspace) {
      if (cursor_.column > 0) BlankCell(--cursor_.column);
    } else if (byte == kBell) {
      ++bells;
    }
    bytes.remove_prefix(1);
  }
  return bells;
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
