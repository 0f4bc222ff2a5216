// The window procedure, which only queues window events, and the message loop that the terminal
// pumps through NextEvent.
#include "platform/win32/win32_display.h"

namespace triliza {

namespace {

bool ControlDown() {
  return GetKeyState(VK_CONTROL) < 0;
}

WindowEvent ViewKeyEvent(ViewKey key, bool control = false) {
  return {.type = WindowEvent::Type::ViewKey, .view_key = key, .control = control};
}

}  // namespace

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
      OnScroll(SB_HORZ, LOWORD(wparam));
      return true;
    case WM_VSCROLL:
      OnScroll(SB_VERT, LOWORD(wparam));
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
  events_.push_back(event);
}

void Win32Display::OnChar(WPARAM character) {
  Queue({.type = WindowEvent::Type::Char, .character = static_cast<std::uint8_t>(character)});
}

void Win32Display::OnKeyDown(WPARAM key) {
  const bool control = ControlDown();
  switch (key) {
    case VK_CANCEL:
      Queue({.type = WindowEvent::Type::Break});
      return;
    case VK_LEFT:
      Queue(ViewKeyEvent(ViewKey::Left, control));
      return;
    case VK_RIGHT:
      Queue(ViewKeyEvent(ViewKey::Right, control));
      return;
    case VK_UP:
      Queue(ViewKeyEvent(ViewKey::Up, control));
      return;
    case VK_DOWN:
      Queue(ViewKeyEvent(ViewKey::Down, control));
      return;
    case VK_PRIOR:
      Queue(ViewKeyEvent(ViewKey::PageUp, control));
      return;
    case VK_NEXT:
      Queue(ViewKeyEvent(ViewKey::PageDown, control));
      return;
    case VK_HOME:
      Queue(ViewKeyEvent(ViewKey::Home, control));
      return;
    case VK_END:
      Queue(ViewKeyEvent(ViewKey::End, control));
      return;
    default:
      return;  // keys that type a character come as WM_CHAR
  }
}

void Win32Display::OnScroll(int bar, WORD request) {
  const bool vertical = bar == SB_VERT;
  switch (request) {
    case SB_LINEUP:  // SB_LINELEFT
      Queue(ViewKeyEvent(vertical ? ViewKey::Up : ViewKey::Left));
      return;
    case SB_LINEDOWN:  // SB_LINERIGHT
      Queue(ViewKeyEvent(vertical ? ViewKey::Down : ViewKey::Right));
      return;
    case SB_PAGEUP:  // SB_PAGELEFT
      Queue(ViewKeyEvent(vertical ? ViewKey::PageUp : ViewKey::PageLeft));
      return;
    case SB_PAGEDOWN:  // SB_PAGERIGHT
      Queue(ViewKeyEvent(vertical ? ViewKey::PageDown : ViewKey::PageRight));
      return;
    case SB_TOP:  // SB_LEFT
      Queue(ViewKeyEvent(ViewKey::Home, vertical));  // the first row, or the first column
      return;
    case SB_BOTTOM:  // SB_RIGHT
      Queue(ViewKeyEvent(ViewKey::End, vertical));  // the last row, or the last column
      return;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      // The 32-bit track position: the message's own is cut to 16 bits.
      SCROLLINFO info{};
      info.cbSize = sizeof info;
      info.fMask = SIF_TRACKPOS;
      GetScrollInfo(window_, bar, &info);
      CellPos origin = ShownOrigin();
      (vertical ? origin.row : origin.column) = info.nTrackPos;
      Queue({.type = WindowEvent::Type::ViewTo, .view_origin = origin});
      return;
    }
    default:
      return;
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
        Queue({.type = WindowEvent::Type::Close});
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
