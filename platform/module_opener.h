// Opens one of the program's modules (the text terminal's, the desktop window's) beside the
// program or in the installed library folder.
#pragma once

#include <string>

namespace triliza {

// The module in `file`, opened with all its symbols bound, or nullptr with `why` saying what
// failed.
void* OpenProgramModule(const char* file, std::string& why);

}  // namespace triliza
