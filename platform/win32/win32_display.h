// The native Windows window: a window class of our own, the screen drawn in a fixed-pitch Greek
// font from the window's own copy of the cells, both scroll bars, the caret, the mouse wheel, and
// the failure report through MessageBoxA. The window procedure only queues window events; the
// terminal takes them through NextEvent, which pumps the thread's messages. So WM_PAINT, inside
// the message box's loop or a live resize, needs nothing from the terminal, and no exception ever
// crosses the window procedure. A scroll bar is the one thing the window moves itself: while its
// mouse button is down, the system's own loop runs inside the window procedure and the terminal
// hears of nothing until the button is let go. So the window moves the view it shows by the
// terminal's own view rules (frame/view.h), paints it there and then, and queues the origin it
// went to; when the terminal takes that, its view is the one shown, and nothing moves again. The
// work is split by job: window, size and scroll bars
// (win32_window.cpp), drawing and caret (win32_drawing.cpp), events (win32_events.cpp, with what
// keys, scroll bars and wheel mean in win32_keys.cpp), the report box (win32_message_box.cpp) and
// the screen for screen readers (win32_accessible.cpp).
#pragma once

#include <windows.h>

#include <array>
#include <deque>
#include <optional>
#include <string>

#include "frame/display.h"
#include "frame/view.h"
#include "platform/win32/cell_font.h"
#include "platform/win32/win32_accessible.h"
#include "platform/win32/win32_keys.h"

namespace triliza {

class Win32Display final : public Display {
 public:
  Win32Display() = default;
  ~Win32Display() override;
  Win32Display(const Win32Display&) = delete;
  Win32Display& operator=(const Win32Display&) = delete;

  void Create(std::string_view caption) override;
  void SetCaption(std::string_view caption, bool active) override;
  void DrawRow(int row, const ScreenRow& cells) override;
  void FinishDraw(CellPos cursor, CellPos view_origin) override;
  void ShowCaret(bool visible) override;
  void Beep() override;
  // MessageBoxA without an owner, task-modal: the window is disabled while the box shows and
  // still repaints, from the box's own message loop.
  void ShowMessageBox(std::string_view title, std::string_view text) override;
  void Destroy() override;
  std::optional<WindowEvent> NextEvent(bool wait) override;
  ViewSize VisibleSize() const override;

 private:
  static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  // The case of the window procedure for one message; false for the default handling.
  bool Handle(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result);

  // win32_events.cpp: what each message queues.
  void Queue(const WindowEvent& event);
  void OnChar(WPARAM character);
  void OnKeyDown(WPARAM key);
  void OnScroll(ScrollBar bar, WORD request);
  void OnWheel(Wheel wheel, WPARAM wparam);
  void OnSize();
  void OnFocus(bool focused);
  void OnDestroy();

  // win32_window.cpp
  // A text as the system's calls take it: up to its first NUL byte.
  static std::string ZeroTerminated(std::string_view text);
  static void RegisterWindowClass();
  // The outer size of a window whose client area shows the whole screen and both scroll bars.
  SIZE FullWindowSize() const;
  void OnGetMinMaxInfo(MINMAXINFO& limits) const;
  void UpdateScrollBars();

  // win32_drawing.cpp
  // The origin the window shows: the terminal's, or where a scroll bar has moved it since, held
  // so that the view fits the window as it is now, before the terminal has seen a resize.
  CellPos ShownOrigin() const;
  // The view the window shows, as the terminal's view rules take it.
  View ShownView() const;
  // Shows the view from `origin`, the scroll bars and the caret with it, painted at once.
  void ShowView(CellPos origin);
  RECT CellRect(int row, int column) const;
  void OnPaint();
  void PlaceCaret();

  HWND window_ = nullptr;
  CellFont font_;
  std::deque<WindowEvent> events_;
  WheelNotches wheel_;

  // The window's own copy of what it shows.
  std::array<ScreenRow, kScreenRows> cells_{};
  CellPos cursor_;
  CellPos origin_;
  bool caret_shown_ = false;
  Win32Accessible accessible_{cells_, cursor_};  // for screen readers
};

}  // namespace triliza
