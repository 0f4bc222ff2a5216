// Opens one of the program's modules (the text terminal's, the desktop window's) beside the
// program or in the installed library folder, and finds its entry point.
#pragma once

#include <string>

namespace triliza {

// The module in `file`, opened with all its symbols bound, or nullptr with `why` saying what
// failed.
void* OpenProgramModule(const char* file, std::string& why);

// The address of `entry` in the module in `file`, or nullptr with `why` saying what failed. The
// module stays loaded for the rest of the process.
void* FindModuleEntry(const char* file, const char* entry, std::string& why);

// The same, as the entry's own function type.
template <typename Entry>
Entry FindModuleEntry(const char* file, const char* entry, std::string& why) {
  return reinterpret_cast<Entry>(FindModuleEntry(file, entry, why));
}

}  // namespace triliza
