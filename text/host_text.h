// Text from the host (file paths, the command line): UTF-8 on Linux, the ANSI code page on
// Windows.
#pragma once

#include <string>
#include <string_view>

namespace triliza {

// Host text as Windows-1253: "?" for a character the code page lacks and for a malformed byte.
std::string HostTextToCp1253(std::string_view host_text);

}  // namespace triliza
