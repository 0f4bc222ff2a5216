#include "platform/tty/key_decoder.h"

#include <array>
#include <charconv>
#include <string_view>
#include <utility>

#include "text/control_bytes.h"
#include "text/utf8_decoder.h"

namespace triliza {

namespace {

constexpr std::size_t kMaxParams = 32;

enum class Key { Up, Down, Left, Right, Home, End, PageUp, PageDown, F4, F10, Typed };

// One special key: its introducer ('[' for CSI, 'O' for SS3), its final byte, and for the
// "CSI number ~" family the number. Rows cover xterm, VT220, the Linux console and rxvt.
struct SequenceRow {
  char intro;
  char final;
  int number;
  Key key;
  bool ctrl = false;  // the form itself means Ctrl (rxvt)
  char typed = 0;     // for Key::Typed
};

constexpr SequenceRow kSequences[] = {
    {'[', 'A', 0, Key::Up},
    {'[', 'B', 0, Key::Down},
    {'[', 'C', 0, Key::Right},
    {'[', 'D', 0, Key::Left},
    {'[', 'H', 0, Key::Home},
    {'[', 'F', 0, Key::End},
    {'[', 'S', 0, Key::F4},
    {'[', 'Z', 0, Key::Typed, false, kTab},
    {'[', '~', 1, Key::Home},
    {'[', '~', 7, Key::Home},
    {'[', '~', 4, Key::End},
    {'[', '~', 8, Key::End},
    {'[', '~', 5, Key::PageUp},
    {'[', '~', 6, Key::PageDown},
    {'[', '~', 14, Key::F4},
    {'[', '~', 21, Key::F10},
    {'[', '^', 7, Key::Home, true},
    {'[', '^', 8, Key::End, true},
    {'[', '^', 5, Key::PageUp},
    {'[', '^', 6, Key::PageDown},
    {'[', '$', 7, Key::Home},
    {'[', '$', 8, Key::End},
    {'[', '@', 7, Key::Home, true},
    {'[', '@', 8, Key::End, true},
    {'[', '^', 21, Key::F10},
    {'[', '$', 21, Key::F10},
    {'O', 'A', 0, Key::Up},
    {'O', 'B', 0, Key::Down},
    {'O', 'C', 0, Key::Right},
    {'O', 'D', 0, Key::Left},
    {'O', 'H', 0, Key::Home},
    {'O', 'F', 0, Key::End},
    {'O', 'a', 0, Key::Up, true},
    {'O', 'b', 0, Key::Down, true},
    {'O', 'c', 0, Key::Right, true},
    {'O', 'd', 0, Key::Left, true},
    {'O', 'S', 0, Key::F4},
    {'O', 'M', 0, Key::Typed, false, kEnter},
    // The numeric keypad in application mode types what its keys show.
    {'O', 'j', 0, Key::Typed, false, '*'},
    {'O', 'k', 0, Key::Typed, false, '+'},
    {'O', 'l', 0, Key::Typed, false, ','},
    {'O', 'm', 0, Key::Typed, false, '-'},
    {'O', 'n', 0, Key::Typed, false, '.'},
    {'O', 'o', 0, Key::Typed, false, '/'},
    {'O', 'p', 0, Key::Typed, false, '0'},
    {'O', 'q', 0, Key::Typed, false, '1'},
    {'O', 'r', 0, Key::Typed, false, '2'},
    {'O', 's', 0, Key::Typed, false, '3'},
    {'O', 't', 0, Key::Typed, false, '4'},
    {'O', 'u', 0, Key::Typed, false, '5'},
    {'O', 'v', 0, Key::Typed, false, '6'},
    {'O', 'w', 0, Key::Typed, false, '7'},
    {'O', 'x', 0, Key::Typed, false, '8'},
    {'O', 'y', 0, Key::Typed, false, '9'},
    {'O', 'X', 0, Key::Typed, false, '='},
};

// The numbers of "1;5" (an empty field is 0).
std::array<int, 3> ParseParams(std::string_view params) {
  std::array<int, 3> numbers{};
  std::size_t index = 0;
  for (char c : params) {
    if (c == ';') {
      if (++index == numbers.size()) break;
    } else if (c >= '0' && c <= '9') {
      numbers[index] = numbers[index] * 10 + (c - '0');
      if (numbers[index] > 9999) numbers[index] = 9999;
    }
  }
  return numbers;
}

TtyKey ViewKeyPress(ViewKey key, bool control = false) {
  return {TtyKey::Type::ViewKey, 0, key, control};
}

std::optional<TtyKey> Resolve(const SequenceRow& row, bool ctrl, bool alt) {
  ctrl = ctrl || row.ctrl;
  switch (row.key) {
    case Key::Up:
      return ViewKeyPress(ViewKey::Up, ctrl);
    case Key::Down:
      return ViewKeyPress(ViewKey::Down, ctrl);
    case Key::PageUp:
      return ViewKeyPress(ViewKey::PageUp, ctrl);
    case Key::PageDown:
      return ViewKeyPress(ViewKey::PageDown, ctrl);
    case Key::Left:
      return ViewKeyPress(ViewKey::Left, ctrl);
    case Key::Right:
      return ViewKeyPress(ViewKey::Right, ctrl);
    case Key::Home:
      return ViewKeyPress(ViewKey::Home, ctrl);
    case Key::End:
      return ViewKeyPress(ViewKey::End, ctrl);
    case Key::F10:
      return TtyKey{TtyKey::Type::CloseKey};
    case Key::F4:
      if (alt) return TtyKey{TtyKey::Type::CloseKey};
      return std::nullopt;
    case Key::Typed:
      return TtyKey{TtyKey::Type::Char, static_cast<std::uint8_t>(row.typed)};
  }
  return std::nullopt;
}

}  // namespace

KeyDecoder::KeyDecoder(std::unique_ptr<CharDecoder> chars) : chars_(std::move(chars)) {}

void KeyDecoder::Feed(std::uint8_t byte, Millis now) {
  Expire(now);
  last_byte_ = now;
  switch (state_) {
    case State::Ground:
      Ground(byte);
      return;
    case State::Escape:
      AfterEscape(byte);
      return;
    case State::EscapeEscape:
      if (byte == '[' || byte == 'O') {
        alt_ = true;
        AfterEscape(byte);
        return;
      }
      // Escape pressed on its own, then Escape with another key.
      Emit({TtyKey::Type::Char, kEscape});
      state_ = State::Escape;
      AfterEscape(byte);
      return;
    case State::Csi:
      CsiByte(byte);
      return;
    case State::Ss3:
      Ss3Byte(byte);
      return;
    case State::LinuxFunction:
      // F1..F5: no meaning here.
      state_ = State::Ground;
      PrefixEscapeIsKey();
      return;
    case State::MouseX10:
      MouseX10Byte(byte);
      return;
    case State::ControlString:
      ControlStringByte(byte);
      return;
    case State::ControlStringEscape:
      if (byte == '\\') {
        state_ = State::Ground;  // ST
        return;
      }
      // Another sequence begins: it ends the string.
      state_ = State::Escape;
      AfterEscape(byte);
      return;
  }
}

void KeyDecoder::Expire(Millis now) {
  const auto deadline = Deadline();
  if (deadline && now >= *deadline) Settle();
}

std::optional<KeyDecoder::Millis> KeyDecoder::Deadline() const {
  if (state_ == State::Ground && !chars_->Pending()) return std::nullopt;
  return last_byte_ + kEscapeTimeout;
}

std::optional<TtyKey> KeyDecoder::Next() {
  if (keys_.empty()) return std::nullopt;
  const TtyKey key = keys_.front();
  keys_.pop_front();
  return key;
}

void KeyDecoder::Settle() {
  if (state_ == State::Escape) Emit({TtyKey::Type::Char, kEscape});
  if (state_ == State::EscapeEscape) {
    Emit({TtyKey::Type::Char, kEscape});
    Emit({TtyKey::Type::Char, kEscape});
  }
  state_ = State::Ground;
  PrefixEscapeIsKey();
  decoded_.clear();
  chars_->Finish(decoded_);
  for (char32_t decoded : decoded_)
    Typed(decoded);
}

void KeyDecoder::Ground(std::uint8_t byte) {
  if (byte < 0x80 && !chars_->Pending()) {
    Control(byte);
    return;
  }
  decoded_.clear();
  chars_->Feed(byte, decoded_);
  // An ASCII byte may end a broken character and then stands for itself, Escape included.
  for (char32_t decoded : decoded_) {
    if (decoded < 0x80) {
      Control(static_cast<std::uint8_t>(decoded));
    } else {
      Typed(decoded);
    }
  }
}

void KeyDecoder::Control(std::uint8_t byte) {
  switch (byte) {
    case kEscape:
      state_ = State::Escape;
      return;
    case kDelete:
      Typed(kBackspace);
      return;
    case kLineFeed:
      // Ctrl-J, and Enter typed while the terminal driver still turned CR into LF.
      Typed(kEnter);
      return;
    case kCtrlZ:
      Emit({TtyKey::Type::Suspend});
      return;
    default:
      Typed(byte);
      return;
  }
}

void KeyDecoder::Typed(char32_t decoded) {
  Emit({TtyKey::Type::Char, TypedByteOf(decoded)});
}

void KeyDecoder::AfterEscape(std::uint8_t byte) {
  params_.clear();
  if (byte == '[') {
    state_ = State::Csi;
  } else if (byte == 'O') {
    state_ = State::Ss3;
  } else if (byte == kEscape) {
    state_ = State::EscapeEscape;
  } else if (byte == ']' || byte == 'P' || byte == '_' || byte == '^' || byte == 'X') {
    // OSC, DCS, APC, PM and SOS: a terminal's reply or report, never a key.
    state_ = State::ControlString;
    alt_ = false;
    control_string_length_ = 0;
  } else {
    // Escape and then a key, which are the same bytes as Alt with that key: Escape counts, and
    // so does the key. Both ways of telling them apart fail somewhere (GNU screen holds a lone
    // Escape back and sends it with the next key; a loaded machine reads both at once).
    state_ = State::Ground;
    alt_ = false;
    Emit({TtyKey::Type::Char, kEscape});
    Ground(byte);
  }
}

void KeyDecoder::CsiByte(std::uint8_t byte) {
  if (byte < 0x20 || byte == kDelete) {
    // A control byte cuts the sequence short and then counts for itself.
    state_ = State::Ground;
    PrefixEscapeIsKey();
    Ground(byte);
    return;
  }
  // rxvt ends its shifted forms with '$', which is otherwise an intermediate byte.
  const bool final = (byte >= 0x40 && byte <= 0x7E) || (byte == '$' && !params_.empty());
  if (!final) {
    if (params_.size() < kMaxParams) params_.push_back(static_cast<char>(byte));
    return;
  }
  state_ = State::Ground;
  if (byte == 'M' && params_.empty()) {
    mouse_.clear();
    state_ = State::MouseX10;
    return;
  }
  if (byte == '[' && params_.empty()) {
    state_ = State::LinuxFunction;
    return;
  }
  Sequence(true, static_cast<char>(byte));
}

void KeyDecoder::Ss3Byte(std::uint8_t byte) {
  if (byte >= '0' && byte <= '9' && params_.size() < kMaxParams) {
    params_.push_back(static_cast<char>(byte));  // old xterm: ESC O 5 D is Ctrl+Left
    return;
  }
  state_ = State::Ground;
  if (byte < 0x20) {
    PrefixEscapeIsKey();
    Ground(byte);
    return;
  }
  Sequence(false, static_cast<char>(byte));
}

void KeyDecoder::ControlStringByte(std::uint8_t byte) {
  if (byte == kBell) {
    state_ = State::Ground;
  } else if (byte == kEscape) {
    state_ = State::ControlStringEscape;
  } else if (++control_string_length_ > kMaxControlString) {
    state_ = State::Ground;
    Ground(byte);
  }
}

void KeyDecoder::MouseX10Byte(std::uint8_t byte) {
  mouse_.push_back(static_cast<char>(byte));
  if (mouse_.size() < 3) return;
  state_ = State::Ground;
  PrefixEscapeIsKey();
  const auto field = [this](std::size_t at) { return static_cast<unsigned char>(mouse_[at]) - 32; };
  const int button = field(0);
  Mouse(button, field(1), field(2), (button & 3) != 3);
}

void KeyDecoder::Sequence(bool csi, char final) {
  const bool alt = alt_;
  if (csi && !params_.empty() && params_.front() == '<') {
    PrefixEscapeIsKey();
    if (final != 'M' && final != 'm') return;
    const auto numbers = ParseParams(std::string_view(params_).substr(1));
    Mouse(numbers[0], numbers[1], numbers[2], final == 'M');
    return;
  }
  // Replies and private forms ("CSI ? ...", "CSI > ...") are not keys.
  if (!params_.empty() && (params_.front() < '0' || params_.front() > ';')) {
    PrefixEscapeIsKey();
    return;
  }
  const auto numbers = ParseParams(params_);
  const int number = final == '~' || final == '^' || final == '$' || final == '@' ? numbers[0] : 0;
  // "CSI 1;5D": the modifier is the second field; "ESC O 5 D": the first.
  const int modifier = csi ? numbers[1] : numbers[0];
  const int modifier_bits = modifier > 0 ? modifier - 1 : 0;
  const bool ctrl = (modifier_bits & 4) != 0;
  const bool alt_in_sequence = (modifier_bits & 2) != 0;
  for (const SequenceRow& row : kSequences) {
    if (row.intro != (csi ? '[' : 'O') || row.final != final || row.number != number) continue;
    const auto key = Resolve(row, ctrl, alt_in_sequence);
    const auto with_alt = Resolve(row, ctrl, true);
    if (alt && with_alt != key) {
      alt_ = false;
      Emit(*with_alt);
      return;
    }
    PrefixEscapeIsKey();
    if (key) Emit(*key);
    return;
  }
  PrefixEscapeIsKey();
}

void KeyDecoder::PrefixEscapeIsKey() {
  if (std::exchange(alt_, false)) Emit({TtyKey::Type::Char, kEscape});
}

void KeyDecoder::Mouse(int button, int column, int row, bool press) {
  if (!press || (button & 32) != 0 || column < 1 || row < 1) return;  // releases and motion
  const int base = button & ~(4 | 8 | 16);                            // without modifiers
  if (base == 0) {
    Emit({TtyKey::Type::Click, 0, ViewKey::Left, false, row - 1, column - 1});
  } else if (base == 64) {
    Emit(ViewKeyPress(ViewKey::WheelUp));
  } else if (base == 65) {
    Emit(ViewKeyPress(ViewKey::WheelDown));
  }
}

}  // namespace triliza
