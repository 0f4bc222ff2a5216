#include "langsupport/builtins.h"
#include "langsupport/builtins/fault_watch.h"
#include "langsupport/builtins/ln.h"

namespace triliza {

long double NaturalLog(long double x) {
  const FaultWatch watch;
  const long double result = Ln(Unknown(x));
  watch.Check(result);
  return result;
}

}  // namespace triliza
