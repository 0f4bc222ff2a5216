// What the Windows window's keys, scroll bars and mouse wheel mean to the terminal. The window
// procedure reads the message, and the state of Ctrl or Shift, and these say what it queues: no
// call into the system here, and no <windows.h>, so that the translation is tested on every
// build. The few codes it reads are written out below; win32_events.cpp checks them against the
// system's.
#pragma once

#include <optional>

#include "frame/display.h"
#include "frame/view.h"

namespace triliza {

namespace win32 {

// Virtual-key codes (VK_).
inline constexpr unsigned kVkCancel = 0x03;  // Ctrl-Break
inline constexpr unsigned kVkPrior = 0x21;   // Page Up
inline constexpr unsigned kVkNext = 0x22;    // Page Down
inline constexpr unsigned kVkEnd = 0x23;
inline constexpr unsigned kVkHome = 0x24;
inline constexpr unsigned kVkLeft = 0x25;
inline constexpr unsigned kVkUp = 0x26;
inline constexpr unsigned kVkRight = 0x27;
inline constexpr unsigned kVkDown = 0x28;

// Scroll-bar requests (SB_), the same codes on both bars: up is left, top is the left end.
inline constexpr unsigned kSbLineUp = 0;
inline constexpr unsigned kSbLineDown = 1;
inline constexpr unsigned kSbPageUp = 2;
inline constexpr unsigned kSbPageDown = 3;
inline constexpr unsigned kSbThumbPosition = 4;
inline constexpr unsigned kSbThumbTrack = 5;
inline constexpr unsigned kSbTop = 6;
inline constexpr unsigned kSbBottom = 7;

// One notch of the mouse wheel (WHEEL_DELTA).
inline constexpr int kWheelDelta = 120;

}  // namespace win32

// A key pressed (WM_KEYDOWN): a view key with Ctrl as held, or Ctrl-Break. Nothing for any other
// key: one that types a character comes again as WM_CHAR.
std::optional<WindowEvent> KeyDownEvent(unsigned virtual_key, bool control);

enum class ScrollBar { Horizontal, Vertical };

struct ScrollAction {
  enum class Type {
    Ignore,  // the end of a scroll, and requests the window does not take
    Event,   // the request moves the view as `event`, a view key, does
    Thumb,   // the thumb was dragged or dropped: the view goes to the bar's track position
  };
  Type type = Type::Ignore;
  WindowEvent event;
};

// What a request of a scroll bar (WM_HSCROLL, WM_VSCROLL) asks of the view.
ScrollAction ScrollBarAction(ScrollBar bar, unsigned request);

// Where a request of `bar` takes `view`, by the view's own rules: as its view key, or for the
// thumb to `track_position`, the bar's track position, along the bar and the other axis kept.
// A request the window does not take leaves the view where it is.
View ScrolledView(ScrollBar bar, unsigned request, View view, int track_position);

enum class Wheel { Vertical, Horizontal };  // WM_MOUSEWHEEL, WM_MOUSEHWHEEL

// The turns of one window's mouse wheel, in notches. A high-resolution wheel sends parts of a
// notch; they add up for each direction the view moves in, and what is left of a notch waits for
// the next turn.
class WheelNotches {
 public:
  // `count` notches, each one `key` for the terminal.
  struct Steps {
    ViewKey key = ViewKey::WheelDown;
    int count = 0;
  };

  // One message's turn: `delta` as the message carries it, positive away from the user or to
  // the right. With `shift` the vertical wheel moves the view sideways, away from the user being
  // to the left.
  Steps Turn(Wheel wheel, int delta, bool shift);

 private:
  int upward_ = 0;
  int rightward_ = 0;
};

}  // namespace triliza
