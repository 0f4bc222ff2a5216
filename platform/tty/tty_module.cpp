// The module's entry point: the locale, the terminal's checks and the display, all on this side,
// where ncurses is.
#include "platform/tty/tty_module.h"

#include <cstdio>
#include <exception>
#include <string>

#include "platform/tty/tty_checks.h"
#include "platform/tty/tty_display.h"
#include "text/messages.h"

namespace {

triliza::Display* Refuse(const char* reason, char* refusal, std::size_t refusal_size) {
  std::snprintf(refusal, refusal_size, "%s", reason);
  return nullptr;
}

}  // namespace

extern "C" [[gnu::visibility("default")]] triliza::Display* triliza_open_tty_display(
    int input_fd, int output_fd, const char* (*catalogue_folder)(), char* refusal,
    std::size_t refusal_size) {
  // The module has its own copy of the messages' code, which binds the catalogue again at its
  // first message: from the program's folder, as the program's copy does.
  triliza::FindCataloguesWith(catalogue_folder);
  try {
    const std::string codeset = triliza::PrepareLocale();
    const auto facts = triliza::ProbeTty(input_fd, output_fd, codeset);
    if (const auto reason = triliza::RefusalReason(facts)) {
      return Refuse(reason->c_str(), refusal, refusal_size);
    }
    return new triliza::TtyDisplay(input_fd, output_fd, codeset);
  } catch (const std::exception& error) {
    return Refuse(error.what(), refusal, refusal_size);
  }
}
