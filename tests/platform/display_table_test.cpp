#include "platform/display_table.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/launch.h"

namespace triliza {
namespace {

// The command line keeps --display=window for the desktop window; a name is matched whole.
TEST(DisplayTable, EachNameOnTheCommandLineStandsForOneDisplay) {
  const struct {
    const char* name;
    std::optional<DisplayKind> display;
  } cases[] = {
      {"tty", DisplayKind::Tty},
      {"window", DisplayKind::Desktop},
      {"headless", DisplayKind::Headless},
      {"", std::nullopt},
      {"desktop", std::nullopt},
      {"win32", std::nullopt},
      {"Window", std::nullopt},
      {"tty ", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DisplayNamed(c.name), c.display) << '"' << c.name << '"';
  }
}

// Each display's lines of --help name the option that the command line takes for it.
TEST(DisplayTable, EachDisplaysHelpStartsWithItsOwnOption) {
  for (const DisplayEntry& display : Displays()) {
    const std::string option = "  --display=" + std::string(display.name) + " ";
    const std::string help = display.help();
    EXPECT_EQ(help.rfind(option, 0), 0u) << help;
    EXPECT_EQ(help.back(), '\n') << help;
  }
}

}  // namespace
}  // namespace triliza
