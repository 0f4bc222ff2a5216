// The 80 by 25 screen: cells, the cursor and the write rules. Plain data, no I/O.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "frame/display.h"

namespace triliza {

class Screen {
 public:
  // One bit a row, row 0 in bit 0.
  using RowMask = std::uint32_t;
  static constexpr RowMask kAllRows = (RowMask{1} << kScreenRows) - 1;

  Screen() { Clear(); }

  // Applies the write rules to the bytes in order; returns how many of them ring the bell.
  int Write(std::string_view bytes);
  // All cells blank, the cursor home.
  void Clear();

  CellPos cursor() const { return cursor_; }
  const ScreenRow& row(int index) const { return rows_[static_cast<std::size_t>(index)]; }

  // The rows whose cells changed since the last MarkDrawn: a cell set to the byte it already held
  // changes nothing, so drawing costs what the writes changed.
  RowMask changed_rows() const { return changed_; }
  void MarkDrawn() { changed_ = 0; }
  void MarkAllChanged() { changed_ = kAllRows; }

 private:
  static constexpr RowMask Bit(int row) { return RowMask{1} << row; }
  // Puts bytes, all printable, on the cursor's row from its column on; they fit the row.
  void PutOnRow(std::string_view bytes);
  void BlankCell(int column);
  void NewLine();

  std::array<ScreenRow, kScreenRows> rows_{};
  RowMask changed_ = 0;
  // Rows that may hold a non-blank cell; every other row is known to be all blank, so clearing or
  // scrolling it changes nothing.
  RowMask inked_ = 0;
  CellPos cursor_;
};

}  // namespace triliza
