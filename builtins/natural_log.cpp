#include "builtins/builtins.h"
#include "builtins/fault_watch.h"
#include "builtins/ln.h"

namespace triliza {

Extended NaturalLog(Extended x) {
  long double argument = x87::ToLongDouble(x);
  const FaultWatch watch(argument);
  const long double result = Ln(argument);
  watch.Check(result);
  return x87::FromLongDouble(result);
}

}  // namespace triliza
