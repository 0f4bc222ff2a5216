// The Windows window for screen readers, through MSAA (which UI Automation reads too, through its
// bridge): the client area answers WM_GETOBJECT with an accessible object of role text, named
// after the caption, whose value is the screen as ScreenText gives it, and which says when its
// value and name change (NotifyWinEvent). The caret is the system's own (win32_drawing.cpp), which
// screen readers and magnifiers follow by themselves. The system libraries this needs (oleacc,
// ole32, oleaut32) are loaded when the first assistive tool asks: a run without one loads nothing
// more and does nothing here beyond keeping the caption.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "frame/display.h"
#include "platform/screen_text.h"

namespace triliza {

class Win32Accessible {
 public:
  // Reads, when asked, the window's own copy of the cells and the cursor.
  Win32Accessible(const ScreenRows& cells, const CellPos& cursor) : cells_(cells), cursor_(cursor) {}
  ~Win32Accessible();
  Win32Accessible(const Win32Accessible&) = delete;
  Win32Accessible& operator=(const Win32Accessible&) = delete;

  // WM_GETOBJECT: true with `result` set for the client area's object; false for any other
  // object, which the default handling gives.
  bool OnGetObject(HWND window, WPARAM wparam, LPARAM lparam, LRESULT& result);
  // The caption, in Windows-1253: the object's name.
  void SetCaption(std::string_view caption);
  // After a batch of drawing: a change of the value is announced.
  void Update();
  // WM_DESTROY: the object answers no more.
  void WindowGone();

  // The object's side.
  std::wstring Name() const;
  std::wstring Value() const;

 private:
  class Object;
  bool LoadLibraries();

  const ScreenRows& cells_;
  const CellPos& cursor_;
  std::string caption_;
  HWND window_ = nullptr;
  Object* object_ = nullptr;  // none until an assistive tool asks for it
  ScreenText announced_;      // the text when the value was last announced
  bool libraries_tried_ = false;
  bool com_started_ = false;
};

}  // namespace triliza
