// The whole numbers that integer input accepts.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace triliza {

// Longest token that integer input takes at once; the rest of a longer run stays unread.
inline constexpr std::size_t kIntegerTokenLength = 32;

// An optional sign, then decimal digits with a magnitude of at most 2147483647, or "$" and
// hexadecimal digits that fit in 32 bits (taken as two's complement). Nothing for anything else.
std::optional<std::int32_t> ParseIntegerToken(std::string_view token);

}  // namespace triliza
