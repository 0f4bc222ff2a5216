// builtins_demo --bits: a numeric built-in called on exact arguments, its result printed exactly,
// one line for each call, so that the results of different builds can be compared bit for bit.
#pragma once

#include <span>

namespace triliza::demo {

// Runs --bits with the words that follow it on the command line and returns the exit code:
//   FUNCTION ARG [ARG]  one call; its line is the result's ten bytes ("0x" and 20 hexadecimal
//                       digits, exit code 0) or the failure's error class (exit code 1)
//   -                   one call for each line of standard input, each line's words those of a
//                       call, one result line each; exit code 0 once every line has been answered
// A bad call is a usage error (exit code 2: one line on standard error, naming the line of
// standard input), standard output that cannot be written ends it with exit code 3, standard
// input that cannot be read with exit code 1, each with one line on standard error.
int RunBits(std::span<char* const> words);

}  // namespace triliza::demo
