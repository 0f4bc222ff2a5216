/*
 * Gathers facts about a terminal and turns the first unmet need into a phrase for the user.
 * PrepareLocale sets the character type and returns the codeset, which the caller hands to
 * ProbeTty; RefusalReason then judges the filled TtyFacts without touching the terminal. The
 * locale has to be set first, since both the codeset's name and the translated phrases' use of it
 * depend on that choice.
 */
#include "platform/tty/tty_checks.h"

#include <iconv.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <clocale>
#include <cstdio>
#include <cstdlib>

#include "platform/tty/terminfo.h"
#include "text/cp1253.h"
#include "text/messages.h"

namespace triliza {

namespace {

// A reason in the user's language, with its values put in.
template <typename... Values>
std::string Reason(const char* format, Values... values) {
  // Holds 255 characters and the terminator; snprintf cuts a longer reason, such as one quoting a
  // very long TERM.
  std::array<char, 256> text{};
  std::snprintf(text.data(), text.size(), format, values...);
  return text.data();
}

}  // namespace

// The order matters: ProbeTty stops early for an empty or "dumb" TERM and leaves term_known false,
// so those two are checked before the unknown type.
std::optional<std::string> RefusalReason(const TtyFacts& facts) {
  if (!facts.input_is_terminal || !facts.output_is_terminal) {
    return Translate("standard input and output are not both a terminal");
  }
  if (facts.term.empty()) return Translate("the terminal type is not set (TERM is empty)");
  if (facts.term == "dumb") return Translate("the terminal type 'dumb' cannot show a window");
  if (!facts.term_known) {
    return Reason(Translate("the terminal type '%s' is unknown"), facts.term.c_str());
  }
  if (!facts.addresses_cursor) {
    return Reason(Translate("the terminal type '%s' cannot move the cursor"), facts.term.c_str());
  }
  if (!facts.codeset_shows_greek) {
    return Reason(Translate("the locale's character set (%s) cannot show Greek"),
                  facts.codeset.c_str());
  }
  if (facts.columns < kMinimumColumns || facts.rows < kMinimumRows) {
    return Reason(Translate("the terminal is %dx%d, smaller than %dx%d"), facts.columns,
                  facts.rows, kMinimumColumns, kMinimumRows);
  }
  return std::nullopt;
}

bool CodesetShowsGreek(std::string_view codeset) {
  const iconv_t converter = iconv_open(std::string(codeset).c_str(), "UTF-32LE");
  if (converter == reinterpret_cast<iconv_t>(-1)) return false;
  bool shows = true;
  for (unsigned byte = 0x80; byte <= 0xFF && shows; ++byte) {
    const auto code_point = Cp1253ToUnicode(static_cast<std::uint8_t>(byte));
    // Skips bytes without a character and signs outside the Greek range, such as 0xB5, the micro
    // sign U+00B5.
    if (!code_point || *code_point < 0x0384 || *code_point > 0x03CE) continue;
    // UTF-32LE puts the low byte first: 0xE1 is U+03B1 and becomes B1 03 00 00. Two bytes are
    // enough, as the range ends at 0x03CE.
    std::array<char, 4> in = {static_cast<char>(*code_point & 0xFF),
                              static_cast<char>(*code_point >> 8), 0, 0};
    std::array<char, 16> out{};
    char* from = in.data();
    char* to = out.data();
    std::size_t from_left = in.size();
    std::size_t to_left = out.size();
    shows = iconv(converter, &from, &from_left, &to, &to_left) != static_cast<std::size_t>(-1);
  }
  iconv_close(converter);
  return shows;
}

std::string PrepareLocale() {
  // Only the character type: numbers keep being written the program's own way.
  const char* name = std::setlocale(LC_CTYPE, "");
  const std::string_view chosen = name == nullptr ? "C" : name;
  if (chosen == "C" || chosen == "POSIX") {
    // Systems spell this locale differently; when neither name exists, the locale stays as it was.
    if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) std::setlocale(LC_CTYPE, "C.utf8");
  }
  return nl_langinfo(CODESET);
}

TtyFacts ProbeTty(int input_fd, int output_fd, std::string codeset) {
  TtyFacts facts;
  facts.input_is_terminal = isatty(input_fd) == 1;
  facts.output_is_terminal = isatty(output_fd) == 1;
  if (const char* term = std::getenv("TERM")) facts.term = term;
  facts.codeset_shows_greek = CodesetShowsGreek(codeset);
  facts.codeset = std::move(codeset);
  if (!facts.output_is_terminal || facts.term.empty() || facts.term == "dumb") return facts;

  if (LoadTerminfo(facts.term, output_fd)) {
    facts.term_known = true;
    facts.addresses_cursor = !TerminfoString("cup").empty();
    winsize size{};
    // A terminal may report a size of zero, as serial lines do; the entry's size is used then. A
    // number missing there is negative, which RefusalReason finds too small.
    if (ioctl(output_fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
      facts.columns = size.ws_col;
      facts.rows = size.ws_row;
    } else {
      facts.columns = TerminfoNumber("cols");
      facts.rows = TerminfoNumber("lines");
    }
    UnloadTerminfo();
  }
  return facts;
}

}  // namespace triliza
