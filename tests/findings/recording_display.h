// A display that keeps the names of the calls it gets, in order, and closes the window at the
// first key wait once its typed characters have run out.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "frame/display.h"

namespace triliza::testing {

class RecordingDisplay final : public Display {
 public:
  explicit RecordingDisplay(std::string typed = {}) : typed_(typed.begin(), typed.end()) {}

  std::vector<std::string> calls;

  void Create(std::string_view) override { calls.emplace_back("create"); }
  void SetCaption(std::string_view, bool) override { calls.emplace_back("caption"); }
  void DrawRow(int, const ScreenRow&) override { calls.emplace_back("row"); }
  void FinishDraw(CellPos, CellPos) override { calls.emplace_back("finish"); }
  void ShowCaret(bool visible) override { calls.emplace_back(visible ? "caret on" : "caret off"); }
  void Beep() override { calls.emplace_back("beep"); }
  void ShowMessageBox(std::string_view, std::string_view) override { calls.emplace_back("box"); }
  void Destroy() override { calls.emplace_back("destroy"); }
  std::optional<WindowEvent> NextEvent(bool wait) override {
    if (!wait) return std::nullopt;
    if (typed_.empty()) return WindowEvent{WindowEvent::Type::Close};
    const char key = typed_.front();
    typed_.pop_front();
    return WindowEvent{WindowEvent::Type::Char, static_cast<std::uint8_t>(key)};
  }
  ViewSize VisibleSize() const override { return {}; }

  // The calls after the window was destroyed.
  std::vector<std::string> CallsAfterDestroy() const {
    std::vector<std::string> after;
    bool destroyed = false;
    for (const auto& call : calls) {
      if (destroyed) after.push_back(call);
      destroyed = destroyed || call == "destroy";
    }
    return after;
  }

 private:
  std::deque<char> typed_;
};

}  // namespace triliza::testing
