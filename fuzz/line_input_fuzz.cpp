// Writing and line input against a model of the write rules, with view keys, repaints and odd
// window sizes mixed in: the screen and the cursor match the model after every operation, every
// cell is a byte of 32 to 255, the view stays on the screen and shows the cursor after output,
// and no typed line holds more than 126 characters. Each operation is picked by one byte; the
// keys it waits for follow.
#include <cstddef>
#include <cstdint>

#include "fuzz/support/byte_stream.h"
#include "fuzz/support/terminal_harness.h"

using triliza::fuzz::ByteStream;
using triliza::fuzz::TerminalHarness;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ByteStream input(data, size);
  TerminalHarness harness(input, true);
  bool running = true;
  while (running && !input.empty()) {
    switch (input.NextOrZero() % 8) {
      case 0: {
        const std::size_t length = input.NextOrZero();
        const auto width = static_cast<std::int8_t>(input.NextOrZero());
        running = harness.Write(input.Take(length), width);
        break;
      }
      case 1:
        running = harness.WriteLn();
        break;
      case 2:
        running = harness.Read(input.NextOrZero());
        break;
      case 3:
        running = harness.ReadInt();
        break;
      case 4:
        running = harness.ReadLn();
        break;
      case 5:
        running = harness.Clear();
        break;
      case 6:
        running = harness.ReadKey();
        break;
      default:
        running = harness.CheckIO();
        break;
    }
  }
  return 0;
}
