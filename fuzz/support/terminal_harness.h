// Runs terminal operations on the real terminal and on the reference model side by side, with
// the same typing, and checks after each that both read the same, show the same screen and
// cursor, and stop at the same moment.
#pragma once

#include <cstdint>
#include <string_view>

#include "frame/terminal.h"
#include "fuzz/support/byte_stream.h"
#include "fuzz/support/observing_display.h"
#include "fuzz/support/reference_terminal.h"
#include "fuzz/support/scripted_events.h"

namespace triliza::fuzz {

class TerminalHarness {
 public:
  TerminalHarness(ByteStream& input, bool view_events);

  // Each returns false once the terminal has stopped (Ctrl-C, or the input ran out).
  bool Write(std::string_view text, int width);
  bool WriteLn();
  bool Read(std::size_t max_length);
  bool ReadInt();
  bool ReadLn();
  bool Clear();
  bool ReadKey();
  // CheckIO fails exactly when an I/O result is pending; the result is then cleared on both
  // sides so that the run goes on.
  bool CheckIO();

 private:
  template <typename RealStep, typename ModelStep>
  bool Step(RealStep real, ModelStep model);

  ScriptedEvents events_;
  ObservingDisplay display_;
  Terminal terminal_;
  ReferenceTerminal model_;
};

}  // namespace triliza::fuzz
