#include "platform/tty/tty_loader.h"

#include <array>

#include "platform/module_opener.h"
#include "platform/tty/tty_module.h"

namespace triliza {

std::unique_ptr<Display> LoadTtyDisplay(int input_fd, int output_fd, std::string& why) {
  // The module is never closed: its signal handlers restore the user's terminal.
  const auto open = FindModuleEntry<OpenTtyDisplay>(kTtyModuleFile, kTtyModuleEntry, why);
  if (open == nullptr) return nullptr;
  std::array<char, 512> refusal{};
  std::unique_ptr<Display> display(
      open(input_fd, output_fd, ProgramCatalogueFolder, refusal.data(), refusal.size()));
  if (display == nullptr) why = refusal.data();
  return display;
}

}  // namespace triliza
