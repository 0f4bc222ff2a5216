// Incremental UTF-8 decoding of a byte stream that may be malformed.
#pragma once

#include <array>
#include <cstdint>

namespace triliza {

// Byte by byte: each well-formed sequence yields its code point, and each byte that is not part
// of a well-formed sequence yields kInvalidByte on its own.
class Utf8Decoder {
 public:
  static constexpr char32_t kInvalidByte = 0xFFFFFFFF;

  // Calls emit(code point) for every result the byte completes.
  template <typename Emit>
  void Feed(std::uint8_t byte, Emit&& emit) {
    if (pending_ > 0) {
      if (Continues(byte)) {
        code_point_ = (code_point_ << 6) | (byte & 0x3Fu);
        if (++pending_ == length_) {
          pending_ = 0;
          emit(code_point_);
        }
        return;
      }
      DropPending(emit);
    }
    Start(byte, emit);
  }

  // The end of the stream: an unfinished sequence is malformed.
  template <typename Emit>
  void Finish(Emit&& emit) {
    DropPending(emit);
  }

  // True while a sequence has begun and waits for more bytes.
  bool pending() const { return pending_ > 0; }

 private:
  template <typename Emit>
  void Start(std::uint8_t byte, Emit& emit) {
    if (byte < 0x80) {
      emit(char32_t{byte});
      return;
    }
    if (byte >= 0xC2 && byte <= 0xDF) {
      length_ = 2;
      code_point_ = byte & 0x1Fu;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
      length_ = 3;
      code_point_ = byte & 0x0Fu;
    } else if (byte >= 0xF0 && byte <= 0xF4) {
      length_ = 4;
      code_point_ = byte & 0x07u;
    } else {
      emit(kInvalidByte);
      return;
    }
    lead_ = byte;
    pending_ = 1;
  }

  // The second byte's range depends on the lead, which rules out overlong forms, surrogates and
  // code points beyond U+10FFFF; later bytes are any continuation byte.
  bool Continues(std::uint8_t byte) const {
    if (pending_ > 1) return byte >= 0x80 && byte <= 0xBF;
    std::uint8_t low = 0x80;
    std::uint8_t high = 0xBF;
    if (lead_ == 0xE0) low = 0xA0;
    if (lead_ == 0xED) high = 0x9F;
    if (lead_ == 0xF0) low = 0x90;
    if (lead_ == 0xF4) high = 0x8F;
    return byte >= low && byte <= high;
  }

  template <typename Emit>
  void DropPending(Emit& emit) {
    for (; pending_ > 0; --pending_) emit(kInvalidByte);
  }

  char32_t code_point_ = 0;
  std::uint8_t lead_ = 0;
  unsigned pending_ = 0;  // bytes of the current sequence seen so far
  unsigned length_ = 0;   // bytes the current sequence needs
};

// The Windows-1253 byte that a decoded character types: "?" for a malformed byte and for a
// character the code page lacks.
std::uint8_t TypedByteOf(char32_t decoded);

}  // namespace triliza
