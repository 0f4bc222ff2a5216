// The terminfo facts the tty display needs, behind functions: term.h defines macros named like
// everyday words (columns, lines).
#pragma once

#include <string>

namespace triliza {

// Loads the entry of `term` for the terminal on `fd`; false when there is none.
bool LoadTerminfo(const std::string& term, int fd);
void UnloadTerminfo();

// A capability of the loaded entry: "" when it is absent.
std::string TerminfoString(const char* name);
bool TerminfoFlag(const char* name);
int TerminfoNumber(const char* name);
// A string capability with its one parameter filled in.
std::string TerminfoWith(const std::string& capability, int parameter);
std::string TerminfoWith(const std::string& capability, int first, int second);
// The bytes that send `capability` (a string of the loaded entry) to the terminal: its padding
// becomes what the terminal needs at its speed, never the text of the marker.
std::string TerminfoOutput(const std::string& capability);

}  // namespace triliza
