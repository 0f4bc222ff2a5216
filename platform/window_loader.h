// Opens the program's modules (the desktop window's, the text terminal's) beside the program or in
// the installed library folder.
#pragma once

#include <memory>
#include <string>

#include "platform/display.h"

namespace triliza {

// The module in `file`, opened with all its symbols bound, or nullptr with `why` saying what
// failed.
void* OpenProgramModule(const char* file, std::string& why);

// The desktop display, or nullptr with `why` saying what failed.
std::unique_ptr<Display> LoadWindowDisplay(std::string& why);

}  // namespace triliza
