// A plain reading of an integer token, written apart from the terminal's own parser.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace triliza::fuzz {

// An optional sign, then decimal digits up to 2147483647 in magnitude, or "$" and at most eight
// significant hexadecimal digits taken as a 32-bit two's-complement value.
std::optional<std::int32_t> ReferenceIntegerToken(std::string_view token);

}  // namespace triliza::fuzz
