// Runs a program block in-process on the headless display with scripted keys.
#pragma once

#include <string>

#include "frame/program.h"
#include "platform/headless_display.h"
#include "platform/key_source.h"

namespace triliza::testing {

struct HeadlessRun {
  int exit_code;
  std::string output;  // what the headless display wrote, UTF-8
};

inline HeadlessRun RunHeadless(const ProgramBlock& block, std::string keys) {
  StringKeySource source(std::move(keys));
  StringTextSink out;
  HeadlessDisplay display(source, out);
  const int exit_code = RunProgram(display, block);
  display.WriteWindow();
  return {exit_code, out.text()};
}

}  // namespace triliza::testing
