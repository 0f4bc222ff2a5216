// The whole-exponent path of Power: the repeated products (repeated_products.h) in a given
// arithmetic, with the flags they raised, for Power to check. The integer arithmetic gives the
// same bits and flags on every machine; on x86 the x87 gives them too, faster, and Power uses
// it there. Both are here for the tests that hold one against the other and for the benchmarks.
#pragma once

#include <cstdint>

#include "langsupport/extended.h"

namespace triliza {

struct FlaggedPower {
  Extended value;
  ExtendedStatus status;  // every flag raised on the way, faults included: nothing is ended
};

// base^steps, or base^-steps for `divide`, in the integer arithmetic of langsupport/extended.h.
FlaggedPower IntegerWholePower(Extended base, std::uint32_t steps, bool divide);

#if defined(__i386__) || defined(__x86_64__)
// The same with x87 instructions, in full precision and rounding to nearest whatever the
// caller's control word; the caller's x87 flags and control word are left as they were. The
// status also holds what the caller's x87 flags held, faults aside: the x87's sticky flags are
// cleared first only when a fault is among them, which is all that Power checks.
FlaggedPower X87WholePower(Extended base, std::uint32_t steps, bool divide);
#endif

}  // namespace triliza
