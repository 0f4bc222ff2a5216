// A display that records what the terminal asks of it and replays a script of window events:
// some arrive while output is processed, the rest only while the terminal waits for a key.
#pragma once

#include <array>
#include <deque>
#include <string>
#include <vector>

#include "frame/display.h"

namespace triliza::testing {

class ScriptDisplay final : public Display {
 public:
  // Events handed out whenever the terminal asks, output included.
  std::deque<WindowEvent> pending;
  // Events handed out only to a waiting terminal; once they run out, the window is closed.
  std::deque<WindowEvent> on_wait;
  // Events that piled up while the program could not run: the first ends a wait, and the rest
  // are then pending, all at once. Taken before on_wait.
  std::deque<WindowEvent> piled_up;

  std::vector<std::string> captions;  // at creation, then every change
  std::vector<bool> set_active;       // what each change said of the window
  int caret_shows = 0;
  int caret_hides = 0;
  int beeps = 0;
  int destroyed = 0;
  std::vector<CellPos> view_origins;          // one per finished drawing batch
  std::array<ScreenRow, kScreenRows> rows{};  // as last drawn, Windows-1253
  std::vector<int> drawn_rows;                // every row sent, in order
  ViewSize size;

  // Queues typed characters for the key waits.
  void Type(std::string_view keys) {
    for (char c : keys)
      on_wait.push_back({WindowEvent::Type::Char, static_cast<std::uint8_t>(c)});
  }
  std::string Row(int index) const {
    const auto& cells = rows[static_cast<std::size_t>(index)];
    return {cells.begin(), cells.end()};
  }

  void Create(std::string_view caption) override { captions.emplace_back(caption); }
  void SetCaption(std::string_view caption, bool active) override {
    captions.emplace_back(caption);
    set_active.push_back(active);
  }
  void DrawRow(int row, const ScreenRow& cells) override {
    rows[static_cast<std::size_t>(row)] = cells;
    drawn_rows.push_back(row);
  }
  void FinishDraw(CellPos, CellPos view_origin) override { view_origins.push_back(view_origin); }
  void ShowCaret(bool visible) override { ++(visible ? caret_shows : caret_hides); }
  void Beep() override { ++beeps; }
  void ShowMessageBox(std::string_view, std::string_view) override {}
  void Destroy() override { ++destroyed; }
  std::optional<WindowEvent> NextEvent(bool wait) override {
    auto take = [](std::deque<WindowEvent>& events) {
      const WindowEvent event = events.front();
      events.pop_front();
      return event;
    };
    if (!pending.empty()) return take(pending);
    if (!wait) return std::nullopt;
    if (!piled_up.empty()) {
      pending.insert(pending.end(), piled_up.begin() + 1, piled_up.end());
      piled_up.erase(piled_up.begin() + 1, piled_up.end());
      return take(piled_up);
    }
    if (!on_wait.empty()) return take(on_wait);
    return WindowEvent{WindowEvent::Type::Close};
  }
  ViewSize VisibleSize() const override { return size; }
};

inline WindowEvent Typed(char c) {
  return {WindowEvent::Type::Char, static_cast<std::uint8_t>(c)};
}

}  // namespace triliza::testing
