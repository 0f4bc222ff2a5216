// Integer input against a plain reference parse, over any typing: the value and the I/O result
// agree, and the bytes after the token are still there for the reads that follow. The input
// alternates a byte that picks a statement with the keys that the statement waits for.
#include <cstddef>
#include <cstdint>

#include "fuzz/support/byte_stream.h"
#include "fuzz/support/terminal_harness.h"

using triliza::fuzz::ByteStream;
using triliza::fuzz::TerminalHarness;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ByteStream input(data, size);
  TerminalHarness harness(input, false);
  bool running = true;
  while (running && !input.empty()) {
    switch (input.NextOrZero() % 4) {
      case 0:  // a number, then the rest of its line as text
        running = harness.ReadInt() && harness.Read(255) && harness.CheckIO();
        break;
      case 1:  // a move statement: two numbers and the end of the line
        running = harness.ReadInt() && harness.ReadInt() && harness.ReadLn() && harness.CheckIO();
        break;
      case 2:
        running = harness.ReadInt() && harness.CheckIO();
        break;
      default:
        running = harness.ReadLn();
        break;
    }
  }
  return 0;
}
