// One call of builtins_demo --bits, read from its words: FUNCTION ARG [ARG], FUNCTION being
// power (two arguments), tangent or naturallog (one each), every argument as ReadBitsArgument
// reads it. The same words come from the command line or from a line of standard input.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "langsupport/extended.h"

namespace triliza::demo {

enum class BitsFunction { Power, Tangent, NaturalLog };

struct BitsCall {
  BitsFunction function = BitsFunction::Tangent;
  Extended x;
  Extended y;  // Power's exponent; +0 for the others
};

// The call the words name, or nothing for an unknown function, a bad argument, or a wrong
// number of arguments.
std::optional<BitsCall> ParseBitsCall(std::span<const std::string_view> words);

// A line's words, split at runs of spaces, tabs and carriage returns.
std::vector<std::string_view> LineWords(std::string_view line);

}  // namespace triliza::demo
