// The window itself: its class, its creation at the system's default place and size, the limit
// of its size to the whole screen, the scroll bars, and its end.
#include <algorithm>
#include <string>

#include "platform/win32/win32_display.h"

namespace triliza {

namespace {

constexpr const char* kWindowClass = "TrilizaTerminal";
constexpr DWORD kWindowStyle = WS_OVERLAPPEDWINDOW | WS_HSCROLL | WS_VSCROLL;

}  // namespace

std::string Win32Display::ZeroTerminated(std::string_view text) {
  return std::string(text.substr(0, text.find('\0')));
}

Win32Display::~Win32Display() {
  Destroy();
}

void Win32Display::RegisterWindowClass() {
  WNDCLASSEXA window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.style = CS_HREDRAW | CS_VREDRAW;
  window_class.lpfnWndProc = WindowProcedure;
  window_class.hInstance = GetModuleHandleA(nullptr);
  window_class.hIcon = LoadIconA(window_class.hInstance, MAKEINTRESOURCEA(1));
  window_class.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // IDC_ARROW
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  window_class.lpszClassName = kWindowClass;
  RegisterClassExA(&window_class);
}

void Win32Display::Create(std::string_view caption) {
  font_.Choose();
  accessible_.SetCaption(caption);
  RegisterWindowClass();
  window_ = CreateWindowExA(0, kWindowClass, ZeroTerminated(caption).c_str(), kWindowStyle,
                            CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr,
                            nullptr, GetModuleHandleA(nullptr), this);
  if (window_ == nullptr) {
    // No window can be had (no desktop to show it on): as if the user had closed it at once.
    Queue({.type = WindowEvent::Type::Close});
    return;
  }
  // The default size may be larger than the whole screen; the window never is.
  RECT frame{};
  GetWindowRect(window_, &frame);
  const SIZE full = FullWindowSize();
  const int width = std::min<int>(frame.right - frame.left, full.cx);
  const int height = std::min<int>(frame.bottom - frame.top, full.cy);
  SetWindowPos(window_, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  UpdateScrollBars();
  ShowWindow(window_, SW_SHOWDEFAULT);
  UpdateWindow(window_);
}

void Win32Display::SetCaption(std::string_view caption, bool) {
  if (window_ == nullptr) return;
  SetWindowTextA(window_, ZeroTerminated(caption).c_str());
  accessible_.SetCaption(caption);
}

void Win32Display::Beep() {
  MessageBeep(0);
}

void Win32Display::Destroy() {
  if (window_ != nullptr) DestroyWindow(window_);  // WM_DESTROY forgets the handle
}

SIZE Win32Display::FullWindowSize() const {
  // AdjustWindowRectEx leaves the scroll bars out: they take room from the client area.
  RECT frame{0, 0, kScreenColumns * font_.width() + GetSystemMetrics(SM_CXVSCROLL),
             kScreenRows * font_.height() + GetSystemMetrics(SM_CYHSCROLL)};
  AdjustWindowRectEx(&frame, kWindowStyle, FALSE, 0);
  return {frame.right - frame.left, frame.bottom - frame.top};
}

void Win32Display::OnGetMinMaxInfo(MINMAXINFO& limits) const {
  const SIZE full = FullWindowSize();
  limits.ptMaxTrackSize = {full.cx, full.cy};
  limits.ptMaxSize = {full.cx, full.cy};
}

ViewSize Win32Display::VisibleSize() const {
  RECT client{};
  if (window_ == nullptr || GetClientRect(window_, &client) == 0) return {};
  return {std::clamp(static_cast<int>(client.right) / font_.width(), 1, kScreenColumns),
          std::clamp(static_cast<int>(client.bottom) / font_.height(), 1, kScreenRows)};
}

void Win32Display::UpdateScrollBars() {
  const ViewSize visible = VisibleSize();
  const CellPos origin = ShownOrigin();
  // Both bars stay, greyed when the whole range is in view.
  SCROLLINFO bar{};
  bar.cbSize = sizeof bar;
  bar.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
  bar.nMax = kScreenColumns - 1;
  bar.nPage = static_cast<UINT>(visible.columns);
  bar.nPos = origin.column;
  SetScrollInfo(window_, SB_HORZ, &bar, TRUE);
  bar.nMax = kScreenRows - 1;
  bar.nPage = static_cast<UINT>(visible.rows);
  bar.nPos = origin.row;
  SetScrollInfo(window_, SB_VERT, &bar, TRUE);
}

}  // namespace triliza
