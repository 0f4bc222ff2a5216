#include "langsupport/loop_continues.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace triliza {
namespace {

TEST(CountedLoop, PassesAndFinalValue) {
  const struct {
    std::int32_t from, to, step;
    std::vector<std::int32_t> passes;
    std::int32_t after;
  } cases[] = {
      {1, 3, 1, {1, 2, 3}, 4},
      {2, 2, 1, {2}, 3},
      {2, 2, -1, {2}, 1},
      {3, 1, -1, {3, 2, 1}, 0},
      {1, 4, 2, {1, 3}, 5},
      {1, 5, 2, {1, 3, 5}, 7},
      {5, -5, -5, {5, 0, -5}, -10},
      {3, 1, 1, {}, 3},   // an upward step cannot reach a lower bound
      {1, 3, -1, {}, 1},  // nor a downward one a higher bound
      {-2, -1, 1, {-2, -1}, 0},
  };
  for (const auto& c : cases) {
    std::int32_t v = 12345;
    std::vector<std::int32_t> seen;
    CountedLoop(v, c.from, c.to, c.step, [&] { seen.push_back(v); });
    EXPECT_EQ(seen, c.passes) << c.from << " to " << c.to << " by " << c.step;
    EXPECT_EQ(v, c.after) << c.from << " to " << c.to << " by " << c.step;
  }
}

// The value before the first pass or after the last may not fit in 32 bits: the loop still
// makes its passes, and the variable ends wrapped as 32-bit arithmetic leaves it.
TEST(CountedLoop, AtTheEndsOfThe32BitRange) {
  const struct {
    std::int32_t from, to, step;
    std::vector<std::int32_t> passes;
    std::int32_t after;
  } cases[] = {
      {INT32_MAX - 1, INT32_MAX, 1, {INT32_MAX - 1, INT32_MAX}, INT32_MIN},
      {INT32_MIN + 1, INT32_MIN, -1, {INT32_MIN + 1, INT32_MIN}, INT32_MAX},
      {INT32_MIN, INT32_MIN + 1, 1, {INT32_MIN, INT32_MIN + 1}, INT32_MIN + 2},
      {INT32_MAX, INT32_MAX - 1, -1, {INT32_MAX, INT32_MAX - 1}, INT32_MAX - 2},
      {INT32_MIN, INT32_MIN, INT32_MAX, {INT32_MIN}, -1},
  };
  for (const auto& c : cases) {
    std::int32_t v = 0;
    std::vector<std::int32_t> seen;
    CountedLoop(v, c.from, c.to, c.step, [&] { seen.push_back(v); });
    EXPECT_EQ(seen, c.passes) << c.from << " to " << c.to << " by " << c.step;
    EXPECT_EQ(v, c.after) << c.from << " to " << c.to << " by " << c.step;
  }
}

// With step 0 the variable moves only when the body moves it.
TEST(CountedLoop, StepZeroRunsUntilTheBodyPassesTheBound) {
  const struct {
    std::int32_t from, to, move;
    std::vector<std::int32_t> passes;
    std::int32_t after;
  } cases[] = {
      {1, 3, 1, {1, 2, 3}, 4},
      {3, 1, -1, {3, 2, 1}, 0},
      {2, 2, 1, {2}, 3},
  };
  for (const auto& c : cases) {
    std::int32_t v = 0;
    std::vector<std::int32_t> seen;
    CountedLoop(v, c.from, c.to, 0, [&] {
      seen.push_back(v);
      v += c.move;
    });
    EXPECT_EQ(seen, c.passes) << c.from << " to " << c.to;
    EXPECT_EQ(v, c.after) << c.from << " to " << c.to;
  }
}

struct Query {
  long double current, from, to, step;
  bool continues;
};

constexpr Query kQueries[] = {
    // Upward: true while current <= to - step.
    {0, 1, 3, 1, true},
    {2, 1, 3, 1, true},
    {3, 1, 3, 1, false},
    {3, 1, 4, 2, false},
    // Downward: true while current >= to - step.
    {4, 3, 1, -1, true},
    {2, 3, 1, -1, true},
    {1, 3, 1, -1, false},
    // Start equals bound: only the first test, with current = from - step, passes.
    {1, 2, 2, 1, true},
    {2, 2, 2, 1, false},
    {3, 2, 2, -1, true},
    {2, 2, 2, -1, false},
    // A step that leads away from the bound.
    {2, 3, 1, 1, false},
    {-100, 3, 1, 1, false},
    {0, 1, 3, -1, false},
    {100, 1, 3, -1, false},
    // Step 0: the same answer for as long as the variable stays where it is.
    {3, 1, 3, 0, true},
    {3.5, 1, 3, 0, false},
    {1, 3, 1, 0, true},
    {0.5, 3, 1, 0, false},
    {2, 2, 2, 0, true},
    {2.5, 2, 2, 0, false},
    // Fractional values compare without tolerance.
    {2.5, 1, 3, 0.5, true},
    {2.75, 1, 3, 0.5, false},
};

TEST(LoopContinues, Rules) {
  for (const Query& q : kQueries) {
    EXPECT_EQ(LoopContinues(q.current, q.from, q.to, q.step), q.continues)
        << q.current << " in " << q.from << " to " << q.to << " by " << q.step;
  }
}

TEST(LoopContinues, AskingAgainGivesTheSameAnswer) {
  for (int round = 0; round < 2; ++round) {
    for (auto q = std::rbegin(kQueries); q != std::rend(kQueries); ++q) {
      EXPECT_EQ(LoopContinues(q->current, q->from, q->to, q->step), q->continues);
      EXPECT_EQ(LoopContinues(q->current, q->from, q->to, q->step), q->continues);
    }
  }
}

// From 0 to 1 by a third: after two advances, current + step rounds to exactly 1, but to - step
// rounds below current, so the pass that would land on the bound does not run.
TEST(LoopContinues, FractionalStepComparesWithBoundMinusStep) {
  const long double step = 1.0L / 3.0L;
  long double v = 0.0L - step;
  std::vector<long double> seen;
  while (LoopContinues(v, 0.0L, 1.0L, step)) {
    v += step;
    seen.push_back(v);
  }
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], 0.0L);
  EXPECT_LT(seen[2], 1.0L);
  EXPECT_EQ(seen[2] + step, 1.0L);  // the reading current + step <= to would have passed
}

}  // namespace
}  // namespace triliza
