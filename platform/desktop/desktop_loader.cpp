#include "platform/desktop/desktop_loader.h"

#include <dlfcn.h>

#include "platform/desktop/desktop_module.h"
#include "platform/module_opener.h"

namespace triliza {

std::unique_ptr<Display> LoadDesktopDisplay(std::string& why) {
  void* module = OpenProgramModule(kDesktopModuleFile, why);
  if (module == nullptr) return nullptr;
  // The module stays loaded for the rest of the process: GTK cannot be unloaded.
  const auto open = reinterpret_cast<OpenDesktopDisplay>(dlsym(module, kDesktopModuleEntry));
  if (open == nullptr) {
    why = "the desktop-window module lacks its entry point";
    return nullptr;
  }
  std::unique_ptr<Display> display(open());
  if (display == nullptr) why = "no graphical display can be reached";
  return display;
}

}  // namespace triliza
