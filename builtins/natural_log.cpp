/*
 * Runs the integer-arithmetic Ln on a fresh status, then checks its flags before returning the
 * result.
 */
#include "builtins/builtins.h"
#include "builtins/fault_check.h"
#include "builtins/logarithm.h"

namespace triliza {

Extended NaturalLog(Extended x) {
  ExtendedStatus status;
  const Extended result = Ln(x, status);
  CheckFaults(status);
  return result;
}

}  // namespace triliza
