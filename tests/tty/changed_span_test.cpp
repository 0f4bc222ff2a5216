#include "platform/tty/changed_span.h"

#include <gtest/gtest.h>

#include <array>

namespace triliza {
namespace {

std::pair<std::size_t, std::size_t> CellByCell(const ScreenRow& now, const ScreenRow& before,
                                               std::size_t first, std::size_t end) {
  while (first < end && now[first] == before[first])
    ++first;
  while (end > first && now[end - 1] == before[end - 1])
    --end;
  return {first, end};
}

// Every pair of changed cells (one cell when both are the same), in the whole row and in views
// that start or end inside a word, at a word's edge or past a change.
TEST(ChangedSpan, AgreesWithACellByCellScan) {
  ScreenRow before{};
  before.fill('a');
  constexpr std::array<std::pair<std::size_t, std::size_t>, 7> kViews = {
      {{0, 80}, {3, 77}, {8, 72}, {0, 1}, {79, 80}, {40, 40}, {13, 22}}};
  for (std::size_t low = 0; low < kScreenColumns; ++low) {
    for (std::size_t high = low; high < kScreenColumns; ++high) {
      ScreenRow now = before;
      now[low] = 'b';
      now[high] = 'c';
      for (const auto& [first, end] : kViews) {
        ASSERT_EQ(ChangedSpan(now, before, first, end), CellByCell(now, before, first, end))
            << "cells " << low << " and " << high << " in [" << first << ", " << end << ")";
      }
    }
  }
}

TEST(ChangedSpan, NothingChangedIsEmpty) {
  ScreenRow row{};
  row.fill(' ');
  const auto [first, end] = ChangedSpan(row, row, 0, kScreenColumns);
  EXPECT_EQ(first, end);
}

}  // namespace
}  // namespace triliza
