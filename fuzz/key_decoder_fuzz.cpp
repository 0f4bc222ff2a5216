// The text terminal's key decoder over any bytes at any pace. Once it is idle (nothing waits for
// more bytes), what it decodes next does not depend on what came before: a fresh decoder fed the
// rest gives the same keys. It also ends idle once the last deadline has passed, and a click
// names a cell from 0 on. The input alternates a byte and the milliseconds before it (0..63, so
// that some gaps outlast the Escape timeout); the first byte picks UTF-8 or an iconv codeset.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/support/byte_stream.h"
#include "fuzz/support/check.h"
#include "platform/tty/char_decoder.h"
#include "platform/tty/key_decoder.h"

using namespace triliza;
using namespace triliza::fuzz;

namespace {

struct TimedByte {
  std::uint8_t byte;
  KeyDecoder::Millis at;
};

constexpr const char* kCodesets[] = {"UTF-8", "ISO-8859-7", "CP1253"};

// Feeds bytes from `first` on, then lets every deadline pass; the keys, each with the index of
// the byte after which it came out, and the indexes at which the decoder was idle.
struct Decoded {
  std::vector<TtyKey> keys;
  std::vector<std::size_t> key_after;
  std::vector<std::size_t> idle_after;
};

Decoded Decode(const char* codeset, const std::vector<TimedByte>& bytes, std::size_t first) {
  KeyDecoder decoder(MakeCharDecoder(codeset));
  Decoded decoded;
  auto drain = [&](std::size_t after) {
    while (auto key = decoder.Next()) {
      decoded.keys.push_back(*key);
      decoded.key_after.push_back(after);
    }
  };
  KeyDecoder::Millis now = 0;
  for (std::size_t i = first; i < bytes.size(); ++i) {
    now = bytes[i].at;
    decoder.Feed(bytes[i].byte, now);
    drain(i + 1);
    if (!decoder.Deadline()) decoded.idle_after.push_back(i + 1);
  }
  const auto deadline = decoder.Deadline();
  if (deadline) decoder.Expire(*deadline);
  drain(bytes.size());
  Require(!decoder.Deadline(), "the decoder is idle once its deadline has passed");
  return decoded;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ByteStream input(data, size);
  const char* codeset = kCodesets[input.NextOrZero() % 3];
  if (!MakeCharDecoder(codeset)) return 0;  // a codeset this machine's iconv lacks
  std::vector<TimedByte> bytes;
  KeyDecoder::Millis now = 0;
  while (!input.empty() && bytes.size() < 256) {
    const std::uint8_t byte = input.NextOrZero();
    now += input.NextOrZero() % 64;
    bytes.push_back({byte, now});
  }

  const Decoded whole = Decode(codeset, bytes, 0);
  for (const TtyKey& key : whole.keys) {
    if (key.type == TtyKey::Type::Click) {
      Require(key.row >= 0 && key.column >= 0, "a click names a cell from 0 on");
    }
  }
  for (std::size_t idle : whole.idle_after) {
    const Decoded rest = Decode(codeset, bytes, idle);
    std::vector<TtyKey> tail;
    for (std::size_t k = 0; k < whole.keys.size(); ++k) {
      if (whole.key_after[k] > idle) tail.push_back(whole.keys[k]);
    }
    Require(rest.keys == tail, "an idle decoder forgets what came before");
  }
  return 0;
}
