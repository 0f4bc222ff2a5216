// A floating-point fault inside a built-in ends the program through the failure report, located
// at the built-in's own code: the return address of the failing call, which the check below
// makes from inside the built-in.
#pragma once

#include "frame/fatal_error.h"
#include "langsupport/extended_status.h"

// A call the optimizer treats as opaque. Clang has no noipa; a function it may not inline, with
// external linkage, already keeps its arguments computed before the call.
#if defined(__clang__)
#define TRILIZA_OPAQUE_CALL gnu::noinline
#else
#define TRILIZA_OPAQUE_CALL gnu::noipa
#endif

namespace triliza {

// Ends the program for the fault that `status` names: an invalid operation before a division by
// zero before an overflow. The check points are placed so that at most one is raised at each.
[[noreturn, TRILIZA_OPAQUE_CALL]] void FailOnFaults(ExtendedStatus status);

// Ends the program with `kind`, for a fault found by a test of the operands instead of by the
// flags.
[[noreturn, TRILIZA_OPAQUE_CALL]] void FailWith(ErrorKind kind);

// Ends the program when `status` holds an invalid operation, a division by zero or an overflow.
// Inline, so that the failure's location is the built-in's code just after the call.
inline void CheckFaults(ExtendedStatus status) {
  if (status.Faulted()) [[unlikely]]
    FailOnFaults(status);
}

}  // namespace triliza
