// Text to an extended real, correctly rounded (to nearest, ties to even) with integer arithmetic
// only, so that every machine reads the same bits from the same text, whatever its long double.
#pragma once

#include <cstddef>
#include <string_view>

#include "langsupport/extended.h"

namespace triliza {

struct RealFromText {
  Extended value;             // +0 when nothing was read
  std::size_t length = 0;     // characters read, white space before the number included
  bool out_of_range = false;  // overflowed to an infinity, or tiny and inexact
};

// The longest start of `text` that is a number in the forms C's strtold reads in the "C"
// locale, with glibc's results: white space, a sign, then a decimal number with an optional
// point and exponent, a hexadecimal one ("0x", hex digits with an optional point, an optional
// binary exponent after "p"), "inf" or "infinity", or "nan" with an optional "(chars)" whose
// chars, read as an unsigned number of C's base-prefixed forms, fill the quiet NaN's payload.
// out_of_range is where strtold sets ERANGE: an overflow to infinity, a result that is tiny
// after rounding and inexact, and a NaN payload past 64 bits.
RealFromText TextToReal(std::string_view text);

}  // namespace triliza
