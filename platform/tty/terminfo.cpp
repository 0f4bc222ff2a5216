/*
 * Wraps terminfo calls behind plain strings, flags and numbers. The lookups read the entry that
 * LoadTerminfo made current, so it has to succeed first, and UnloadTerminfo comes last.
 */
#include "platform/tty/terminfo.h"

#include <curses.h>
#include <term.h>

namespace triliza {

namespace {

// Where tputs puts the bytes it sends; it takes a plain function.
std::string* g_collected = nullptr;

int Collect(int byte) {
  g_collected->push_back(static_cast<char>(byte));
  return byte;
}

}  // namespace

bool LoadTerminfo(const std::string& term, int fd) {
  int error = 0;
  // Given somewhere to put the error, setupterm returns a failure instead of printing a message
  // and exiting.
  return setupterm(term.c_str(), fd, &error) == OK;
}

void UnloadTerminfo() {
  if (cur_term != nullptr) del_curterm(cur_term);
}

std::string TerminfoString(const char* name) {
  const char* value = tigetstr(name);
  // Null means the entry lacks the string; -1 means the name is no string capability.
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  return value;
}

bool TerminfoFlag(const char* name) {
  return tigetflag(name) > 0;
}

int TerminfoNumber(const char* name) {
  return tigetnum(name);
}

std::string TerminfoWith(const std::string& capability, int parameter) {
  const char* filled = tiparm(capability.c_str(), parameter);
  return filled == nullptr ? std::string{} : std::string(filled);
}

std::string TerminfoWith(const std::string& capability, int first, int second) {
  const char* filled = tiparm(capability.c_str(), first, second);
  return filled == nullptr ? std::string{} : std::string(filled);
}

std::string TerminfoOutput(const std::string& capability) {
  std::string bytes;
  if (capability.empty()) return bytes;
  // The callback gets no context argument, so the target goes through a global that is set only
  // during tputs; calls must not overlap.
  g_collected = &bytes;
  tputs(capability.c_str(), 1, Collect);
  g_collected = nullptr;
  return bytes;
}

}  // namespace triliza
