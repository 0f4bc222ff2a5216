// The window procedure, which queues window events (a scroll bar's move it also shows at once),
// and the message loop that the terminal pumps through NextEvent.
#include "platform/win32/win32_display.h"
#include "platform/win32/win32_keys.h"

namespace triliza {

// The translation carries the system's codes without <windows.h>; here they meet.
static_assert(win32::kVkCancel == VK_CANCEL && win32::kVkPrior == VK_PRIOR &&
              win32::kVkNext == VK_NEXT && win32::kVkEnd == VK_END && win32::kVkHome == VK_HOME &&
              win32::kVkLeft == VK_LEFT && win32::kVkUp == VK_UP && win32::kVkRight == VK_RIGHT &&
              win32::kVkDown == VK_DOWN);
static_assert(win32::kSbLineUp == SB_LINEUP && win32::kSbLineDown == SB_LINEDOWN &&
              win32::kSbPageUp == SB_PAGEUP && win32::kSbPageDown == SB_PAGEDOWN &&
              win32::kSbThumbPosition == SB_THUMBPOSITION &&
              win32::kSbThumbTrack == SB_THUMBTRACK && win32::kSbTop == SB_TOP &&
              win32::kSbBottom == SB_BOTTOM);
static_assert(win32::kWheelDelta == WHEEL_DELTA);

LRESULT CALLBACK Win32Display::WindowProcedure(HWND window, UINT message, WPARAM wparam,
                                               LPARAM lparam) {
  if (message == WM_NCCREATE) {
    const auto* creation = reinterpret_cast<const CREATESTRUCTA*>(lparam);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
  }
  // Before WM_NCCREATE (WM_GETMINMAXINFO comes first) the default handling does; Create holds
  // the first size to the limit itself.
  auto* display = reinterpret_cast<Win32Display*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  LRESULT result = 0;
  if (display != nullptr && display->Handle(message, wparam, lparam, result)) return result;
  return DefWindowProcA(window, message, wparam, lparam);
}

bool Win32Display::Handle(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) {
  result = 0;
  switch (message) {
    case WM_CHAR:
      OnChar(wparam);
      return true;
    case WM_KEYDOWN:
      OnKeyDown(wparam);
      return true;
    case WM_HSCROLL:
      OnScroll(ScrollBar::Horizontal, LOWORD(wparam));
      return true;
    case WM_VSCROLL:
      OnScroll(ScrollBar::Vertical, LOWORD(wparam));
      return true;
    case WM_MOUSEWHEEL:
      OnWheel(Wheel::Vertical, wparam);
      return true;
    case WM_MOUSEHWHEEL:
      OnWheel(Wheel::Horizontal, wparam);
      return true;
    case WM_SIZE:
      OnSize();
      return true;
    case WM_GETMINMAXINFO:
      OnGetMinMaxInfo(*reinterpret_cast<MINMAXINFO*>(lparam));
      return true;
    case WM_PAINT:
      OnPaint();
      return true;
    case WM_SETFOCUS:
      OnFocus(true);
      return true;
    case WM_KILLFOCUS:
      OnFocus(false);
      return true;
    case WM_ENDSESSION:
      // The session ends: the window's display goes away, as if the user had closed it.
      if (wparam != FALSE) Queue({.type = WindowEvent::Type::Close});
      return true;
    case WM_GETOBJECT:
      return window_ != nullptr && accessible_.OnGetObject(window_, wparam, lparam, result);
    case WM_DESTROY:
      OnDestroy();
      return true;
    default:
      return false;  // WM_CLOSE included: the default handling destroys the window
  }
}

void Win32Display::Queue(const WindowEvent& event) {
  // A live resize sends many sizes; the terminal needs only the last one.
  if (event.type == WindowEvent::Type::Resize && !events_.empty() &&
      events_.back().type == WindowEvent::Type::Resize) {
    return;
  }
  // A held scroll bar moves the view many times; the terminal needs only where it went, and
  // each origin before that would show again for a moment when the terminal draws it.
  if (event.type == WindowEvent::Type::ViewTo && !events_.empty() &&
      events_.back().type == WindowEvent::Type::ViewTo) {
    events_.back() = event;
    return;
  }
  events_.push_back(event);
}

void Win32Display::OnChar(WPARAM character) {
  Queue({.type = WindowEvent::Type::Char, .character = static_cast<std::uint8_t>(character)});
}

void Win32Display::OnKeyDown(WPARAM key) {
  const bool control = GetKeyState(VK_CONTROL) < 0;
  if (const auto event = KeyDownEvent(static_cast<unsigned>(key), control)) Queue(*event);
}

void Win32Display::OnScroll(ScrollBar bar, WORD request) {
  if (ScrollBarAction(bar, request).type == ScrollAction::Type::Ignore) return;
  // The 32-bit track position: the message's own is cut to 16 bits.
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_TRACKPOS;
  GetScrollInfo(window_, bar == ScrollBar::Vertical ? SB_VERT : SB_HORZ, &info);
  const CellPos origin = ScrolledView(bar, request, ShownView(), info.nTrackPos).origin();
  ShowView(origin);
  Queue({.type = WindowEvent::Type::ViewTo, .view_origin = origin});
}

void Win32Display::OnWheel(Wheel wheel, WPARAM wparam) {
  const bool shift = (GET_KEYSTATE_WPARAM(wparam) & MK_SHIFT) != 0;
  const WheelNotches::Steps steps = wheel_.Turn(wheel, GET_WHEEL_DELTA_WPARAM(wparam), shift);
  for (int notch = 0; notch < steps.count; ++notch) {
    Queue({.type = WindowEvent::Type::ViewKey, .view_key = steps.key});
  }
}

void Win32Display::OnSize() {
  // Until the terminal has seen the new size, painting clamps the view itself.
  Queue({.type = WindowEvent::Type::Resize});
  UpdateScrollBars();
}

void Win32Display::OnFocus(bool focused) {
  Queue({.type = WindowEvent::Type::Focus, .focused = focused});
}

void Win32Display::OnDestroy() {
  accessible_.WindowGone();
  window_ = nullptr;
  caret_shown_ = false;
  Queue({.type = WindowEvent::Type::Close});
  PostQuitMessage(0);
}

std::optional<WindowEvent> Win32Display::NextEvent(bool wait) {
  for (;;) {
    if (!events_.empty()) {
      const WindowEvent event = events_.front();
      events_.pop_front();
      return event;
    }
    MSG message{};
    if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE) != 0) {
      if (message.message == WM_QUIT) {
        // Our own quit follows the window's end, whose Close is queued already. One posted by
        // another program while the window exists asks the program to stop, as Ctrl-Break does:
        // the window stays, inactive, until the user closes it.
        if (window_ != nullptr) Queue({.type = WindowEvent::Type::Break});
        continue;
      }
      TranslateMessage(&message);
      DispatchMessageA(&message);
      continue;
    }
    if (!wait) return std::nullopt;
    WaitMessage();
  }
}

}  // namespace triliza
