// A whole run on the headless display, as a scripted program or test wants it.
#pragma once

#include "frame/program.h"
#include "platform/headless/key_source.h"
#include "platform/headless/text_sink.h"

namespace triliza {

// Runs the block with keys from `keys`; any failure report, then the window as last shown, go to
// `out`. Returns the run's exit code.
int RunHeadlessProgram(const ProgramBlock& block, KeySource& keys, TextSink& out);

// The same as the whole process (RunProcess): `finish` gets the run's exit code once the window
// has been written, and gives the code the process exits with. SIGTERM closes the window.
[[noreturn]] void RunHeadlessProcess(const ProgramBlock& block, KeySource& keys, TextSink& out,
                                     const ProcessFinish& finish);

}  // namespace triliza
