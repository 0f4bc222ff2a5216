/*
 * Drives the real terminal and the model through the same operation and compares them afterwards.
 * Keys flow one way: the real terminal pulls events through the observing display, the scripted
 * events queue each typed character, and the model then drains that queue. Most operations are a
 * pair of lambdas given to Step; CheckIO does its own comparison because it ends in an exception
 * rather than a screen change.
 */
#include "fuzz/support/terminal_harness.h"

#include <string>

#include "frame/fatal_error.h"
#include "frame/io_result.h"
#include "frame/program_stop.h"
#include "fuzz/support/check.h"

namespace triliza::fuzz {

TerminalHarness::TerminalHarness(ByteStream& input, bool view_events)
    : events_(input, view_events),
      display_(events_),
      terminal_(display_, "fuzz"),
      model_(events_.typed) {
  // Step compares IoResult with the model's io_result, which starts at 0, so both must begin
  // equal.
  IoResult = 0;
}

// The real side has to run first, since its reads fill the key queue that the model takes from.
// With Ctrl-C both sides meet key 3 and stop; when the input runs out, the real side gets a close
// event and the model finds the queue empty, so both stop again.
template <typename RealStep, typename ModelStep>
bool TerminalHarness::Step(RealStep real, ModelStep model) {
  bool real_stopped = false;
  bool model_stopped = false;
  try {
    real();
  } catch (const ProgramStop& stop) {
    Require(stop.exit_code == kExitBreak, "a stop while running ends with 255");
    real_stopped = true;
  }
  // A break or close event puts no key in the queue, so the model could not stop at the same
  // point; it is not run and nothing further is compared.
  if (events_.stop_event) {
    Require(real_stopped, "Ctrl-Break and closing the window stop the terminal at once");
    return false;
  }
  try {
    model();
  } catch (const ReferenceStop&) {
    model_stopped = true;
  }
  Require(real_stopped == model_stopped, "the terminal stops where the model does");
  // A key left over would be read by the model in a later operation and shift all its typing from
  // there on.
  Require(events_.typed.empty(), "the terminal takes the keys of whole lines only");
  Require(IoResult == model_.io_result, "the I/O result agrees with the model");
  Require(display_.rows() == model_.rows, "the screen shows what the write rules give");
  Require(display_.cursor() == model_.cursor, "the cursor is where the write rules put it");
  return !real_stopped;
}

bool TerminalHarness::Write(std::string_view text, int width) {
  return Step([&] { terminal_.TermWrite(text, width); }, [&] { model_.Write(text, width); });
}

bool TerminalHarness::WriteLn() {
  return Step([&] { terminal_.TermWriteLn(); }, [&] { model_.WriteLn(); });
}

bool TerminalHarness::Read(std::size_t max_length) {
  ShortString real;
  std::string expected;
  const bool running = Step([&] { real = terminal_.TermRead(max_length); },
                            [&] { expected = model_.Read(max_length); });
  // After a stop neither lambda has assigned its result, so there is nothing to compare.
  if (running) {
    Require(real.size() <= kInputLineLength, "no line holds more than 126 characters");
    Require(real.view() == expected, "TermRead gives the model's text");
  }
  return running;
}

bool TerminalHarness::ReadInt() {
  std::int32_t real = 0;
  std::int32_t expected = 0;
  const bool running =
      Step([&] { real = terminal_.TermReadInt(); }, [&] { expected = model_.ReadInt(); });
  if (running) Require(real == expected, "TermReadInt gives the reference parse's value");
  return running;
}

bool TerminalHarness::ReadLn() {
  return Step([&] { terminal_.TermReadLn(); }, [&] { model_.ReadLn(); });
}

bool TerminalHarness::Clear() {
  return Step([&] { terminal_.TermClear(); }, [&] { model_.Clear(); });
}

bool TerminalHarness::ReadKey() {
  std::uint8_t real = 0;
  std::uint8_t expected = 0;
  const bool running =
      Step([&] { real = terminal_.TermReadKey(); }, [&] { expected = model_.ReadKey(); });
  if (running) Require(real == expected, "TermReadKey gives the typed character");
  return running;
}

bool TerminalHarness::CheckIO() {
  bool failed = false;
  try {
    terminal_.CheckIO();
  } catch (const FatalError& error) {
    failed = true;
    Require(error.kind == ErrorKind::EInOutError, "CheckIO raises EInOutError");
    // The message is checked against the model's code, so this must come before both results are
    // cleared.
    Require(error.message == IoErrorMessage(model_.io_result), "CheckIO names the I/O error");
  }
  Require(failed == (model_.io_result != 0), "CheckIO fails exactly when a result is pending");
  // Both sides are cleared together; a result left on one alone would break the next Step's
  // comparison.
  IoResult = 0;
  model_.io_result = 0;
  return true;
}

}  // namespace triliza::fuzz
