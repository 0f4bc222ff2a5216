// The program's side of the desktop window: it opens the module that holds all of GTK.
#pragma once

#include <memory>
#include <string>

#include "frame/display.h"

namespace triliza {

// The desktop display, or nullptr with `why` saying what failed.
std::unique_ptr<Display> LoadDesktopDisplay(std::string& why);

}  // namespace triliza
