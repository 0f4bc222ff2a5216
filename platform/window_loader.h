// Opens the desktop-window module beside the program or in the installed library folder.
#pragma once

#include <memory>
#include <string>

#include "platform/display.h"

namespace triliza {

// The desktop display, or nullptr with `why` saying what failed.
std::unique_ptr<Display> LoadWindowDisplay(std::string& why);

}  // namespace triliza
