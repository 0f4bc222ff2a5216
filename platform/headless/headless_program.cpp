/*
 * Each call builds its own display around the caller's keys and sink, runs the block on it, then
 * has it write the window. RunHeadlessProcess never returns, so its window is written inside the
 * callback.
 */
#include "platform/headless/headless_program.h"

#include "platform/headless/close_signal.h"
#include "platform/headless/headless_display.h"

namespace triliza {

int RunHeadlessProgram(const ProgramBlock& block, KeySource& keys, TextSink& out) {
  HeadlessDisplay display(keys, out);
  const int exit_code = RunProgram(display, block);
  display.WriteWindow();
  return exit_code;
}

void RunHeadlessProcess(const ProgramBlock& block, KeySource& keys, TextSink& out,
                        const ProcessFinish& finish) {
  WatchCloseSignal();
  HeadlessDisplay display(keys, out);
  RunProcess(display, block, [&](int exit_code) {
    display.WriteWindow();
    return finish(exit_code);
  });
}

}  // namespace triliza
