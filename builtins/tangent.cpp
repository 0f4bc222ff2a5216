#include "builtins/builtins.h"
#include "builtins/fault_check.h"
#include "builtins/portable_tangent.h"

namespace triliza {

Extended Tangent(Extended x) {
  ExtendedStatus status;
  const Extended result = PortableTangent(x, status);
  // An infinity, a signalling NaN or a refused encoding: the only faults a tangent has.
  CheckFaults(status);
  return result;
}

}  // namespace triliza
