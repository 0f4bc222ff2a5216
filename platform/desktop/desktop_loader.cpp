#include "platform/desktop/desktop_loader.h"

#include "platform/desktop/desktop_module.h"
#include "platform/module_opener.h"

namespace triliza {

std::unique_ptr<Display> LoadDesktopDisplay(std::string& why) {
  // GTK cannot be unloaded, and the module is never closed.
  const auto open =
      FindModuleEntry<OpenDesktopDisplay>(kDesktopModuleFile, kDesktopModuleEntry, why);
  if (open == nullptr) return nullptr;
  std::unique_ptr<Display> display(open(ProgramCatalogueFolder));
  if (display == nullptr) why = "no graphical display can be reached";
  return display;
}

}  // namespace triliza
