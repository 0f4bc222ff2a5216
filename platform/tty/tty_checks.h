// Whether this text terminal can show the window, decided before the window is needed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace triliza {

inline constexpr int kMinimumColumns = 20;
inline constexpr int kMinimumRows = 5;

struct TtyFacts {
  bool input_is_terminal = false;
  bool output_is_terminal = false;
  std::string term;               // TERM, empty when unset
  bool term_known = false;        // a terminfo entry was found
  bool addresses_cursor = false;  // it can move the cursor to any cell
  std::string codeset;            // the locale's character set
  bool codeset_shows_greek = false;
  int columns = 0;
  int rows = 0;
};

// Why the window cannot be shown here, as one phrase, or nothing when it can.
std::optional<std::string> RefusalReason(const TtyFacts& facts);

// True when the character set holds every Greek letter of Windows-1253.
bool CodesetShowsGreek(std::string_view codeset);

// Takes the character type from the environment; the C and POSIX locales become C.UTF-8, as in
// other terminal programs. Returns the resulting character set.
std::string PrepareLocale();

// Looks at the terminal on these descriptors under the current locale.
TtyFacts ProbeTty(int input_fd, int output_fd, std::string codeset);

}  // namespace triliza
