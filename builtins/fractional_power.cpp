#include "builtins/fractional_power.h"

#include "builtins/fault_check.h"
#include "builtins/logarithm.h"
#include "builtins/power_of_two.h"

namespace triliza {

namespace {

// log2 e, the extended real nearest it.
constexpr Extended kLog2E = Extended::FromFields(0x3FFF, 0xB8AA3B295C17F0BC);

}  // namespace

// 2^t with t = (y × ln x) × log2 e, each product rounded as it is formed. A zero base is a
// division by zero and a negative one an invalid operation, in the logarithm; the infinity or
// NaN that follows goes through the products and the power of two without raising anything
// else.
Extended FractionalPower(Extended base, Extended y) {
  ExtendedStatus status;
  const Extended ln = Ln(base, status);
  const Extended t = Multiply(Multiply(y, ln, status), kLog2E, status);
  const Extended result = TwoToThe(t, status);
  CheckFaults(status);
  return result;
}

}  // namespace triliza
