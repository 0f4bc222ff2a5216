// Runs a program block in-process on the headless display with scripted keys.
#pragma once

#include <string>

#include "platform/headless/headless_program.h"

namespace triliza::testing {

struct HeadlessRun {
  int exit_code;
  std::string output;  // what the headless display wrote, UTF-8
};

inline HeadlessRun RunHeadless(const ProgramBlock& block, std::string keys) {
  StringKeySource source(std::move(keys));
  StringTextSink out;
  const int exit_code = RunHeadlessProgram(block, source, out);
  return {exit_code, out.text()};
}

}  // namespace triliza::testing
