// The numeric and file built-ins of the language-support layer. The numeric ones take and give
// the 80-bit extended real (langsupport/extended.h). A floating-point fault in one (invalid
// operation, division by zero, overflow) ends the program through the failure report; underflow,
// denormal operands and inexact results pass silently.
#pragma once

#include "langsupport/extended.h"
#include "langsupport/short_string.h"

namespace triliza {

// sin x / cos x; from |x| >= 2^63 on, of x's smallest remainder against the stored 2π.
Extended Tangent(Extended x);

// ln x, within one unit in the last place (builtins/logarithm.h). EZeroDivide for a zero x,
// EInvalidOp for a negative one.
Extended NaturalLog(Extended x);

// x to the power y. A whole y takes one rounded product (or quotient) per unit of |y|; any
// other y goes through the logarithm and a power of two. EInvalidOp when y's whole part does
// not fit 32 bits.
Extended Power(Extended x, Extended y);

// Whether the file can be opened for reading and writing: false for the empty name, a missing
// file, a directory and a read-only file. The name ends at its first NUL byte. Nothing is
// created, read or written, and no I/O result is left pending.
bool FileExists(const ShortString& name);

}  // namespace triliza
