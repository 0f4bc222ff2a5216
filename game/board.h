// The 3 by 3 playing field, indexed from 1, every access tested against the bounds.
#pragma once

#include <array>
#include <cstdint>

#include "langsupport/short_string.h"

namespace triliza {

class Board {
 public:
  static constexpr std::int32_t kFirst = 1;
  static constexpr std::int32_t kLast = 3;

  // Tests the row, then the column; an index outside 1..3 raises ERangeError.
  ShortString& Cell(std::int32_t row, std::int32_t column);
  const ShortString& Cell(std::int32_t row, std::int32_t column) const;

 private:
  static std::size_t IndexOf(std::int32_t row, std::int32_t column);

  std::array<ShortString, 9> cells_{};  // row by row
};

}  // namespace triliza
