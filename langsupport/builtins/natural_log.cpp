/*
 * Computes a logarithm under a fault watch, testing the flags before the watch's destructor
 * restores the caller's environment.
 */
#include "langsupport/builtins.h"
#include "langsupport/builtins/fault_watch.h"
#include "langsupport/builtins/ln.h"

namespace triliza {

long double NaturalLog(long double x) {
  const FaultWatch watch(x);
  const long double result = Ln(x);
  watch.Check(result);
  return result;
}

}  // namespace triliza
