#include "langsupport/loop_continues.h"

namespace triliza {

namespace {

bool AtMost(Ordering ordering) {
  return ordering == Ordering::Less || ordering == Ordering::Equal;
}
bool AtLeast(Ordering ordering) {
  return ordering == Ordering::Greater || ordering == Ordering::Equal;
}

}  // namespace

bool LoopContinues(Extended current, Extended from, Extended to, Extended step) {
  // The status is not looked at: the loop test has always run with every fault masked and never
  // checked one. A counted loop's values are whole numbers of 32 bits, whose differences are
  // exact and whose comparisons raise nothing; a NaN from elsewhere only makes every comparison
  // false, which ends the loop.
  ExtendedStatus ignored;
  // Ordered comparisons for <, <=, > and >=, a quiet one for ==, as C++ compiles them.
  const Ordering bound = CompareOrdered(to, from, ignored);
  const Ordering direction = CompareOrdered(step, Extended(), ignored);
  if (bound == Ordering::Less && direction == Ordering::Greater) return false;
  if (bound == Ordering::Greater && direction == Ordering::Less) return false;
  // The bound is compared with to - step, formed first; current + step is never formed.
  const Extended last_start = Subtract(to, step, ignored);
  if (bound == Ordering::Greater) return AtMost(CompareOrdered(current, last_start, ignored));
  if (bound == Ordering::Less) return AtLeast(CompareOrdered(current, last_start, ignored));
  return CompareQuiet(current, Subtract(from, step, ignored), ignored) == Ordering::Equal;
}

}  // namespace triliza
