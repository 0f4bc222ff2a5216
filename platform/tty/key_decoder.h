// Bytes from a text terminal to keys: typed characters in the locale's encoding, the escape
// sequences of special keys, and mouse reports. Bytes and the time they arrived go in, keys come
// out; nothing here reads a clock or a device.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frame/display.h"
#include "platform/tty/char_decoder.h"

namespace triliza {

struct TtyKey {
  enum class Type {
    Char,      // `character` holds the typed Windows-1253 byte
    ViewKey,   // `view_key` says which, `control` whether Ctrl was held
    CloseKey,  // F10, or Alt+F4 where the terminal passes it on
    Click,     // a left-button press on the cell at `row`, `column` (from 0)
    Suspend,   // Ctrl-Z
  };
  Type type = Type::Char;
  std::uint8_t character = 0;
  ViewKey view_key = ViewKey::Left;
  bool control = false;
  int row = 0;
  int column = 0;
  friend bool operator==(const TtyKey&, const TtyKey&) = default;
};

class KeyDecoder {
 public:
  using Millis = std::int64_t;
  // How long an Escape waits for the rest of a sequence before it counts as the Escape key.
  static constexpr Millis kEscapeTimeout = 40;
  // The most bytes a terminal's string (OSC, DCS, APC, PM, SOS: replies, not keys) may hold; an
  // unterminated one cannot take the input with it for longer.
  static constexpr std::size_t kMaxControlString = 1024;

  explicit KeyDecoder(std::unique_ptr<CharDecoder> chars);

  // One byte read at `now`; what waited past its deadline is settled first.
  void Feed(std::uint8_t byte, Millis now);
  // Settles an Escape, an unfinished sequence or an unfinished character whose deadline has
  // passed: a lone Escape becomes the Escape key, a cut sequence is dropped, a cut character
  // types "?".
  void Expire(Millis now);
  // When Expire has something to settle, if ever.
  std::optional<Millis> Deadline() const;
  // The next decoded key, oldest first.
  std::optional<TtyKey> Next();
  bool HasKeys() const { return !keys_.empty(); }

 private:
  enum class State {
    Ground,
    Escape,
    EscapeEscape,
    Csi,
    Ss3,
    LinuxFunction,
    MouseX10,
    ControlString,        // inside a terminal's string, which BEL or ST (ESC \) ends
    ControlStringEscape,  // an Escape inside it
  };

  void Ground(std::uint8_t byte);
  void Control(std::uint8_t byte);
  void Typed(char32_t decoded);
  void AfterEscape(std::uint8_t byte);
  void CsiByte(std::uint8_t byte);
  void Ss3Byte(std::uint8_t byte);
  void MouseX10Byte(std::uint8_t byte);
  void ControlStringByte(std::uint8_t byte);
  // A complete CSI or SS3 sequence: `params` between the introducer and `final`.
  void Sequence(bool csi, char final);
  void Mouse(int button, int column, int row, bool press);
  void Emit(TtyKey key) { keys_.push_back(key); }
  // The Escape that came before a sequence is Alt only where Alt gives the key another meaning
  // (Alt+F4); anywhere else it was the Escape key, pressed just before the other.
  void PrefixEscapeIsKey();
  void Settle();

  std::unique_ptr<CharDecoder> chars_;
  std::vector<char32_t> decoded_;
  State state_ = State::Ground;
  bool alt_ = false;  // the sequence came after an extra Escape
  std::string params_;
  std::string mouse_;
  std::size_t control_string_length_ = 0;
  Millis last_byte_ = 0;
  std::deque<TtyKey> keys_;
};

}  // namespace triliza
