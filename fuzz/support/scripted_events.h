// A display whose window events come from a fuzz input. A byte is a typed character; with view
// events switched on, 0xFF and the byte after it stand for a view key, a repaint, a new visible
// size, Ctrl-Break or the user closing the window, and such events also arrive while output is
// processed. The end of the input closes the window. Every typed character is also kept for a
// model of the terminal to read.
#pragma once

#include <deque>

#include "fuzz/support/byte_stream.h"
#include "frame/display.h"

namespace triliza::fuzz {

class ScriptedEvents final : public Display {
 public:
  ScriptedEvents(ByteStream& input, bool view_events) : input_(input), view_events_(view_events) {}

  void Create(std::string_view) override {}
  void SetCaption(std::string_view, bool) override {}
  void DrawRow(int, const ScreenRow&) override {}
  void FinishDraw(CellPos, CellPos) override {}
  void ShowCaret(bool) override {}
  void Beep() override {}
  void ShowMessageBox(std::string_view, std::string_view) override {}
  void Destroy() override {}
  std::optional<WindowEvent> NextEvent(bool wait) override {
    if (auto event = ViewEvent()) return event;
    if (!wait) return std::nullopt;
    const auto byte = input_.Next();
    if (!byte) return WindowEvent{WindowEvent::Type::Close};
    typed.push_back(*byte);
    return WindowEvent{WindowEvent::Type::Char, *byte};
  }
  ViewSize VisibleSize() const override { return size_; }

  std::deque<std::uint8_t> typed;
  // A break or a close was handed out: the terminal has stopped, whatever a model would do.
  bool stop_event = false;

 private:
  static constexpr std::uint8_t kEscape = 0xFF;
  // Every view key, then every view key with Ctrl.
  static constexpr int kViewKeys = static_cast<int>(ViewKey::WheelRight) + 1;
  static constexpr int kRepaint = 2 * kViewKeys;
  static constexpr int kResize = kRepaint + 1;
  static constexpr int kBreak = kRepaint + 2;
  static constexpr int kClose = kRepaint + 3;

  std::optional<WindowEvent> ViewEvent() {
    if (!view_events_ || input_.Peek() != kEscape || !input_.Peek(1)) return std::nullopt;
    const int which = *input_.Peek(1);
    if (which > kClose) return std::nullopt;
    input_.Take(2);
    if (which < kRepaint) {
      return WindowEvent{WindowEvent::Type::ViewKey, 0, static_cast<ViewKey>(which % kViewKeys),
                         which >= kViewKeys};
    }
    if (which == kRepaint) return WindowEvent{WindowEvent::Type::Repaint};
    if (which == kBreak || which == kClose) {
      stop_event = true;
      return WindowEvent{which == kBreak ? WindowEvent::Type::Break : WindowEvent::Type::Close};
    }
    // Sizes beyond the screen's come too: the terminal holds them to it.
    size_.columns = input_.NextOrZero() % 100;
    size_.rows = input_.NextOrZero() % 40;
    return WindowEvent{WindowEvent::Type::Resize};
  }

  ByteStream& input_;
  bool view_events_;
  ViewSize size_;
};

}  // namespace triliza::fuzz
