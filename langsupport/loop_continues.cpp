#include "langsupport/loop_continues.h"

namespace triliza {

bool LoopContinues(long double current, long double from, long double to, long double step) {
  if (to < from && step > 0.0L) return false;
  if (to > from && step < 0.0L) return false;
  // The bound is compared with to - step, formed first; current + step is never formed.
  const long double last_start = to - step;
  if (to > from) return current <= last_start;
  if (to < from) return current >= last_start;
  return current == from - step;
}

}  // namespace triliza
