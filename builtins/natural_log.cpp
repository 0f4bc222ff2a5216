#include "builtins/builtins.h"
#include "builtins/fault_watch.h"
#include "builtins/ln.h"

namespace triliza {

long double NaturalLog(long double x) {
  const FaultWatch watch(x);
  const long double result = Ln(x);
  watch.Check(result);
  return result;
}

}  // namespace triliza
