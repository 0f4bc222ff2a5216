#include "langsupport/loop_continues.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/support/real_literal.h"

namespace triliza {
namespace {

using testing::Real;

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
  const char *current, *from, *to, *step;
  bool continues;
};

const Query kQueries[] = {
    // Upward: true while current <= to - step.
    {"0", "1", "3", "1", true},
    {"2", "1", "3", "1", true},
    {"3", "1", "3", "1", false},
    {"3", "1", "4", "2", false},
    // Downward: true while current >= to - step.
    {"4", "3", "1", "-1", true},
    {"2", "3", "1", "-1", true},
    {"1", "3", "1", "-1", false},
    // Start equals bound: only the first test, with current = from - step, passes.
    {"1", "2", "2", "1", true},
    {"2", "2", "2", "1", false},
    {"3", "2", "2", "-1", true},
    {"2", "2", "2", "-1", false},
    // A step that leads away from the bound.
    {"2", "3", "1", "1", false},
    {"-100", "3", "1", "1", false},
    {"0", "1", "3", "-1", false},
    {"100", "1", "3", "-1", false},
    // Step 0: the same answer for as long as the variable stays where it is.
    {"3", "1", "3", "0", true},
    {"3.5", "1", "3", "0", false},
    {"1", "3", "1", "0", true},
    {"0.5", "3", "1", "0", false},
    {"2", "2", "2", "0", true},
    {"2.5", "2", "2", "0", false},
    // Fractional values compare without tolerance.
    {"2.5", "1", "3", "0.5", true},
    {"2.75", "1", "3", "0.5", false},
    // A NaN anywhere makes every comparison false, which ends the loop.
    {"nan", "1", "3", "1", false},
    {"1", "nan", "3", "1", false},
    {"2", "2", "2", "nan", false},
};

bool Continues(const Query& q) {
  return LoopContinues(Real(q.current), Real(q.from), Real(q.to), Real(q.step));
}

TEST(LoopContinues, Rules) {
  for (const Query& q : kQueries) {
    EXPECT_EQ(Continues(q), q.continues)
        << q.current << " in " << q.from << " to " << q.to << " by " << q.step;
  }
}

TEST(LoopContinues, AskingAgainGivesTheSameAnswer) {
  for (int round = 0; round < 2; ++round) {
    for (auto q = std::rbegin(kQueries); q != std::rend(kQueries); ++q) {
      EXPECT_EQ(Continues(*q), q->continues);
      EXPECT_EQ(Continues(*q), q->continues);
    }
  }
}

// From 0 to 1 by a third: after two advances, current + step rounds to exactly 1, but to - step
// rounds below current, so the pass that would land on the bound does not run.
TEST(LoopContinues, FractionalStepComparesWithBoundMinusStep) {
  ExtendedStatus status;
  const Extended zero;
  const Extended one = FromInt64(1);
  const Extended step = Divide(one, FromInt64(3), status);
  Extended v = Subtract(zero, step, status);
  std::vector<Extended> seen;
  while (LoopContinues(v, zero, one, step)) {
    v = Add(v, step, status);
    seen.push_back(v);
  }
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(CompareQuiet(seen[0], zero, status), Ordering::Equal);
  EXPECT_EQ(CompareQuiet(seen[2], one, status), Ordering::Less);
  // The reading current + step <= to would have passed.
  EXPECT_EQ(CompareQuiet(Add(seen[2], step, status), one, status), Ordering::Equal);
}

}  // namespace
}  // namespace triliza
