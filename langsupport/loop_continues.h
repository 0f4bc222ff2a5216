// The meaning of a counted loop: the test asked before every pass, and the form built around it.
#pragma once

#include <cstdint>

#include "langsupport/extended.h"

namespace triliza {

// Whether a counted loop from `from` to `to` by `step` makes another pass, with the loop
// variable at `current` before its advance. The direction comes from `from` and `to`; the step's
// sign only rules out a loop that leads away from its bound.
bool LoopContinues(Extended current, Extended from, Extended to, Extended step);

namespace loop_detail {
// 32-bit arithmetic as the machine does it: a value past either end wraps around.
constexpr std::int32_t Wrapped(std::int64_t value) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}
}  // namespace loop_detail

// A counted loop over a 32-bit variable: set to from - step, test, advance, body, and one advance
// more after the last test, so the variable ends on the first value not used. That value and
// from - step may lie outside 32 bits: the variable then wraps, but the first test still sees the
// exact from - step.
template <typename Body>
void CountedLoop(std::int32_t& counter, std::int32_t from, std::int32_t to, std::int32_t step,
                 Body&& body) {
  counter = loop_detail::Wrapped(std::int64_t{from} - step);
  Extended current = FromInt64(std::int64_t{from} - step);
  const Extended first = FromInt64(from);
  const Extended last = FromInt64(to);
  const Extended by = FromInt64(step);
  while (LoopContinues(current, first, last, by)) {
    counter = loop_detail::Wrapped(std::int64_t{counter} + step);
    body();
    current = FromInt64(counter);
  }
  counter = loop_detail::Wrapped(std::int64_t{counter} + step);
}

}  // namespace triliza
