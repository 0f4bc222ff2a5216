// The control bytes that keys and output give a meaning to; every other one is ignored.
#pragma once

#include <cstdint>

namespace triliza {

inline constexpr std::uint8_t kCtrlC = 3;
inline constexpr std::uint8_t kBell = 7;
inline constexpr std::uint8_t kBackspace = 8;
inline constexpr std::uint8_t kTab = 9;
inline constexpr std::uint8_t kLineFeed = 10;
inline constexpr std::uint8_t kEnter = 13;  // CR: the line end typed and written
inline constexpr std::uint8_t kCtrlZ = 26;
inline constexpr std::uint8_t kEscape = 27;
inline constexpr std::uint8_t kDelete = 127;

}  // namespace triliza
