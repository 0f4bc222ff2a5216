// Which loaded module holds a code address, and where in it.
#pragma once

#include <cstdint>
#include <string>

namespace triliza {

struct ModuleLocation {
  std::string path;       // the module's file, in the host's encoding
  std::uintptr_t offset;  // from the address the module is loaded at
};

// For the program's own file the path is that of the running executable.
ModuleLocation LocateCode(const void* address);

// The full path of the running program's file, in the host's encoding.
std::string ProgramFilePath();

}  // namespace triliza
