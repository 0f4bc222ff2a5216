#include "platform/display_choice.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace triliza {

namespace {

bool Named(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && value[0] != '\0';
}

}  // namespace

DisplayKind ChooseDisplay(const DisplayFacts& facts) {
  if (facts.input_is_terminal && facts.output_is_terminal) return DisplayKind::Tty;
  if (facts.desktop_named && !facts.input_is_stream) return DisplayKind::Desktop;
  return DisplayKind::Headless;
}

DisplayFacts ProbeDisplayFacts() {
  DisplayFacts facts;
  facts.input_is_terminal = isatty(STDIN_FILENO) != 0;
  facts.output_is_terminal = isatty(STDOUT_FILENO) != 0;
  facts.desktop_named = Named("DISPLAY") || Named("WAYLAND_DISPLAY");
  struct stat input {};
  facts.input_is_stream =
      fstat(STDIN_FILENO, &input) == 0 &&
      (S_ISFIFO(input.st_mode) || S_ISSOCK(input.st_mode) || S_ISREG(input.st_mode));
  return facts;
}

}  // namespace triliza
