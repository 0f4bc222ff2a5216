#include "platform/module_opener.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include "frame/module_location.h"

namespace triliza {

namespace {

// The program's folder, with its trailing slash.
std::string ProgramFolder() {
  const std::string program = ProgramFilePath();
  return program.substr(0, program.rfind('/') + 1);
}

}  // namespace

void* OpenProgramModule(const char* file, std::string& why) {
  const std::string folder = ProgramFolder();
  // The build tree keeps the module beside the program; an installation keeps it in its own
  // folder under the library folder.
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

const char* ProgramCatalogueFolder() {
  static const std::string folder = [] {
    const std::string program_folder = ProgramFolder();
    // The build tree compiles the catalogues into po/ beside the program; an installation keeps
    // them in its locale folder.
    const std::string built = program_folder + "po";
    struct stat status {};
    if (stat(built.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) return built;
    return program_folder + TRILIZA_LOCALE_DIR_FROM_BINDIR;
  }();
  return folder.c_str();
}

}  // namespace triliza
