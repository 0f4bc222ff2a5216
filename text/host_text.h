// Text from the host (file paths, the environment), which is UTF-8 here.
#pragma once

#include <string>
#include <string_view>

namespace triliza {

// Host text as Windows-1253: "?" for a character the code page lacks and for a malformed byte.
std::string HostTextToCp1253(std::string_view utf8);

}  // namespace triliza
