// Where two versions of a screen row differ, found eight cells at a time: an echoed key changes
// one cell of a row, and the row is compared on every key.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "frame/display.h"

namespace triliza {

// The cells from the first to the last that differ between `now` and `before` within
// [first, end), as [first, end) again; an empty span where none does.
inline std::pair<std::size_t, std::size_t> ChangedSpan(const ScreenRow& now,
                                                       const ScreenRow& before, std::size_t first,
                                                       std::size_t end) {
  static_assert(std::endian::native == std::endian::little, "the first cell is the lowest byte");
  const auto differing = [&](std::size_t at) {
    std::uint64_t a = 0;
    std::uint64_t b = 0;
    std::memcpy(&a, now.data() + at, sizeof a);
    std::memcpy(&b, before.data() + at, sizeof b);
    return a ^ b;
  };
  while (end - first >= 8) {
    const std::uint64_t bits = differing(first);
    if (bits != 0) {
      first += static_cast<std::size_t>(std::countr_zero(bits) / 8);
      break;
    }
    first += 8;
  }
  while (first < end && now[first] == before[first])
    ++first;
  while (end - first >= 8) {
    const std::uint64_t bits = differing(end - 8);
    if (bits != 0) {
      end -= static_cast<std::size_t>(std::countl_zero(bits) / 8);
      break;
    }
    end -= 8;
  }
  while (end > first && now[end - 1] == before[end - 1])
    --end;
  return {first, end};
}

}  // namespace triliza
