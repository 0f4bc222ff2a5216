// The program's own files, found from the program's place: beside it in the build tree, or where
// an installation keeps them, relative to the program so that a moved tree works. Opens one of its
// modules (the text terminal's, the desktop window's) and finds its entry point; finds its
// message catalogues.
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

// The folder that holds the message catalogues (LANG/LC_MESSAGES/triliza.mo): po/ in the build
// tree, the locale folder in an installation. Looked for on the first call; the text stays for
// the rest of the process.
const char* ProgramCatalogueFolder();

}  // namespace triliza
