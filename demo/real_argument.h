// The demo's reals from the command line: decimal text, read with the project's own correctly
// rounded reader so that every build reads the same bits from the same text, and the exact form
// of --bits, the ten bytes of the extended real in hexadecimal.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "langsupport/extended.h"

namespace triliza::demo {

// The whole text as one number of the forms strtold reads in the "C" locale (text_to_real.h):
// nothing before or after it, and within range (no overflow to an infinity, no inexact tiny
// value).
std::optional<Extended> ReadRealText(std::string_view text);

// An argument of --bits: "0x" and exactly 20 hexadecimal digits of either case, the sign and
// biased exponent first, then the significand with its integer bit; or decimal text as
// ReadRealText reads it. Hexadecimal text in any other form (fewer or more digits, a sign or
// white space before the "0x", a binary exponent) is refused, so that no argument can be
// mistaken for the other form.
std::optional<Extended> ReadBitsArgument(std::string_view text);

// The exact form: "0x" and the 20 upper-case hexadecimal digits of the value's ten bytes.
std::string BitsText(Extended value);

}  // namespace triliza::demo
