/*
 * Finds entries of the display table by name or kind, and runs the program on one.
 */
#include "platform/display_table.h"

#include <algorithm>

#include "platform/launch.h"
#include "text/messages.h"

namespace triliza {

const char* HeadlessHelp() {
  return Translate(
      "  --display=headless  read keys from standard input (UTF-8) and write the\n"
      "                      window's last state to standard output\n");
}

// The name must match exactly, case included; one not listed gives nullopt.
std::optional<DisplayKind> DisplayNamed(std::string_view name) {
  const auto displays = Displays();
  const auto found = std::ranges::find(displays, name, &DisplayEntry::name);
  if (found == displays.end()) return std::nullopt;
  return found->kind;
}

// `display` must be a kind this build lists, since the entry found is used directly.
int RunDisplay(DisplayKind display, bool asked, const ProgramBlock& block, int (*run_headless)()) {
  const auto displays = Displays();
  return std::ranges::find(displays, display, &DisplayEntry::kind)
      ->open({block, asked, run_headless});
}

}  // namespace triliza
