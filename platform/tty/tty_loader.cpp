#include "platform/tty/tty_loader.h"

#include <dlfcn.h>

#include <array>

#include "platform/module_opener.h"
#include "platform/tty/tty_module.h"

namespace triliza {

std::unique_ptr<Display> LoadTtyDisplay(int input_fd, int output_fd, std::string& why) {
  // The module stays loaded for the rest of the process: its signal handlers restore the terminal.
  void* module = OpenProgramModule(kTtyModuleFile, why);
  if (module == nullptr) return nullptr;
  const auto open = reinterpret_cast<OpenTtyDisplay>(dlsym(module, kTtyModuleEntry));
  if (open == nullptr) {
    why = "the text-terminal module lacks its entry point";
    return nullptr;
  }
  std::array<char, 512> refusal{};
  std::unique_ptr<Display> display(open(input_fd, output_fd, refusal.data(), refusal.size()));
  if (display == nullptr) why = refusal.data();
  return display;
}

}  // namespace triliza
