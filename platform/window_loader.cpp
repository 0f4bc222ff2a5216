#include "platform/window_loader.h"

#include <dlfcn.h>

#include "frame/module_location.h"
#include "platform/gtk/window_module.h"

namespace triliza {

void* OpenProgramModule(const char* file, std::string& why) {
  const std::string program = ProgramFilePath();
  const std::string folder = program.substr(0, program.rfind('/') + 1);
  // The build tree keeps the module beside the program; an installation keeps it in its own
  // folder under the library folder, found relative to the program so that a moved tree works.
  const std::string places[] = {folder + file,
                                folder + TRILIZA_MODULE_DIR_FROM_BINDIR "/" + file};
  for (const std::string& place : places) {
    void* module = dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module != nullptr) return module;
    why = dlerror();
  }
  return nullptr;
}

std::unique_ptr<Display> LoadWindowDisplay(std::string& why) {
  void* module = OpenProgramModule(kWindowModuleFile, why);
  if (module == nullptr) return nullptr;
  // The module stays loaded for the rest of the process: GTK cannot be unloaded.
  const auto open = reinterpret_cast<OpenWindowDisplay>(dlsym(module, kWindowModuleEntry));
  if (open == nullptr) {
    why = "the window module lacks its entry point";
    return nullptr;
  }
  std::unique_ptr<Display> display(open());
  if (display == nullptr) why = "no graphical display can be reached";
  return display;
}

}  // namespace triliza
