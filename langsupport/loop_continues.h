// The meaning of a counted loop: the test asked before every pass, and the form built around it.
#pragma once

#include <cstdint>

#include "langsupport/extended_real.h"

namespace triliza {

// Whether a counted loop from `from` to `to` by `step` makes another pass, with the loop
// variable at `current` before its advance. The direction comes from `from` and `to`; the step's
// sign only rules out a loop that leads away from its bound.
bool LoopContinues(long double current, long double from, long double to, long double step);

// A counted loop over a 32-bit variable: set to from - step, test, advance, body, and one advance
// more after the last test, so the variable ends on the first value not used.
template <typename Body>
void CountedLoop(std::int32_t& counter, std::int32_t from, std::int32_t to, std::int32_t step,
                 Body&& body) {
  counter = from - step;
  while (LoopContinues(counter, from, to, step)) {
    counter += step;
    body();
  }
  counter += step;
}

}  // namespace triliza
