#include "platform/module_opener.h"

#include <dlfcn.h>

#include "frame/module_location.h"

namespace triliza {

void* OpenProgramModule(const char* file, std::string& why) {
  const std::string program = ProgramFilePath();
  const std::string folder = program.substr(0, program.rfind('/') + 1);
  // The build tree keeps the module beside the program; an installation keeps it in its own
  // folder under the library folder, found relative to the program so that a moved tree works.
  const std::string places[] = {folder + file, folder + TRILIZA_MODULE_DIR_FROM_BINDIR "/" + file};
  for (const std::string& place : places) {
    void* module = dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module != nullptr) return module;
    why = dlerror();
  }
  return nullptr;
}

void* FindModuleEntry(const char* file, const char* entry, std::string& why) {
  void* module = OpenProgramModule(file, why);
  if (module == nullptr) return nullptr;
  void* address = dlsym(module, entry);
  if (address == nullptr) why = std::string("the module ") + file + " lacks its entry point";
  return address;
}

}  // namespace triliza
