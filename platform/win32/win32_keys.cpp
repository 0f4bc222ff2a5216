/*
 * Translates key codes, scroll-bar requests and wheel turns into view keys, a break, or a move to
 * the thumb's position. A scroll-bar request is first classified by ScrollBarAction, and
 * ScrolledView then applies that result to its own copy of the view. Wheel turns alone depend on
 * earlier calls, through the part notches kept in WheelNotches; the other results follow from the
 * arguments.
 */
#include "platform/win32/win32_keys.h"

namespace triliza {

namespace {

WindowEvent ViewKeyEvent(ViewKey key, bool control = false) {
  return {.type = WindowEvent::Type::ViewKey, .view_key = key, .control = control};
}

ScrollAction ViewKeyAction(ViewKey key, bool control = false) {
  return {ScrollAction::Type::Event, ViewKeyEvent(key, control)};
}

// Whole notches out of `turned`, which keeps the rest, and the key of one notch in each sense.
WheelNotches::Steps TakeNotches(int& turned, ViewKey forward, ViewKey backward) {
  // Division truncates toward zero, so the rest keeps its sign: -300 gives 2 notches backward and
  // leaves -60 for the next turn.
  const int notches = turned / win32::kWheelDelta;
  turned -= notches * win32::kWheelDelta;
  return notches >= 0 ? WheelNotches::Steps{forward, notches}
                      : WheelNotches::Steps{backward, -notches};
}

}  // namespace

std::optional<WindowEvent> KeyDownEvent(unsigned virtual_key, bool control) {
  switch (virtual_key) {
    case win32::kVkCancel:
      return WindowEvent{.type = WindowEvent::Type::Break};
    case win32::kVkLeft:
      return ViewKeyEvent(ViewKey::Left, control);
    case win32::kVkRight:
      return ViewKeyEvent(ViewKey::Right, control);
    case win32::kVkUp:
      return ViewKeyEvent(ViewKey::Up, control);
    case win32::kVkDown:
      return ViewKeyEvent(ViewKey::Down, control);
    case win32::kVkPrior:
      return ViewKeyEvent(ViewKey::PageUp, control);
    case win32::kVkNext:
      return ViewKeyEvent(ViewKey::PageDown, control);
    case win32::kVkHome:
      return ViewKeyEvent(ViewKey::Home, control);
    case win32::kVkEnd:
      return ViewKeyEvent(ViewKey::End, control);
    default:
      return std::nullopt;
  }
}

ScrollAction ScrollBarAction(ScrollBar bar, unsigned request) {
  const bool vertical = bar == ScrollBar::Vertical;
  switch (request) {
    case win32::kSbLineUp:
      return ViewKeyAction(vertical ? ViewKey::Up : ViewKey::Left);
    case win32::kSbLineDown:
      return ViewKeyAction(vertical ? ViewKey::Down : ViewKey::Right);
    case win32::kSbPageUp:
      return ViewKeyAction(vertical ? ViewKey::PageUp : ViewKey::PageLeft);
    case win32::kSbPageDown:
      return ViewKeyAction(vertical ? ViewKey::PageDown : ViewKey::PageRight);
    case win32::kSbTop:
      // `vertical` is passed as the Ctrl state: the vertical bar acts as Ctrl with Home, the
      // horizontal one as Home alone.
      return ViewKeyAction(ViewKey::Home, vertical);  // the first row, or the first column
    case win32::kSbBottom:
      return ViewKeyAction(ViewKey::End, vertical);  // the last row, or the last column
    case win32::kSbThumbTrack:
    case win32::kSbThumbPosition:
      return {ScrollAction::Type::Thumb, {}};
    default:
      // The default type is Ignore, on which OnScroll returns before it reads the track position.
      return {};
  }
}

View ScrolledView(ScrollBar bar, unsigned request, View view, int track_position) {
  const ScrollAction action = ScrollBarAction(bar, request);
  switch (action.type) {
    case ScrollAction::Type::Event:
      view.Apply(action.event.view_key, action.event.control);
      break;
    case ScrollAction::Type::Thumb: {
      // Starts from the current origin so that the other axis is kept: from row 3, column 10, a
      // vertical track position of 8 asks for row 8, column 10.
      CellPos origin = view.origin();
      (bar == ScrollBar::Vertical ? origin.row : origin.column) = track_position;
      view.MoveTo(origin);
      break;
    }
    case ScrollAction::Type::Ignore:
      break;
  }
  return view;
}

WheelNotches::Steps WheelNotches::Turn(Wheel wheel, int delta, bool shift) {
  if (wheel == Wheel::Horizontal) {
    rightward_ += delta;
    return TakeNotches(rightward_, ViewKey::WheelRight, ViewKey::WheelLeft);
  }
  if (shift) {
    // Subtracted because away from the user means left here: from a rest of 0, a delta of 120
    // makes -120, one WheelLeft. The rest is shared with the horizontal wheel.
    rightward_ -= delta;
    return TakeNotches(rightward_, ViewKey::WheelRight, ViewKey::WheelLeft);
  }
  // Kept apart from the sideways rest, so pressing Shift in mid-notch does not carry a part turn
  // over to the other axis.
  upward_ += delta;
  return TakeNotches(upward_, ViewKey::WheelUp, ViewKey::WheelDown);
}

}  // namespace triliza
