// The 80 by 25 screen: cells, the cursor and the write rules. Plain data, no I/O.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>

#include "platform/display.h"

namespace triliza {

class Screen {
 public:
  Screen() { Clear(); }

  // Applies the write rules to one byte; true when the byte rings the bell.
  bool Write(std::uint8_t byte);
  // All cells blank, the cursor home.
  void Clear();

  CellPos cursor() const { return cursor_; }
  const ScreenRow& row(int index) const { return rows_[static_cast<std::size_t>(index)]; }

  // Rows changed since the last MarkDrawn.
  bool dirty(int index) const { return dirty_[static_cast<std::size_t>(index)]; }
  void MarkDrawn() { dirty_.reset(); }
  void MarkAllDirty() { dirty_.set(); }

 private:
  void NewLine();

  std::array<ScreenRow, kScreenRows> rows_{};
  std::bitset<kScreenRows> dirty_;
  CellPos cursor_;
};

}  // namespace triliza
