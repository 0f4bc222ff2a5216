/*
 * Checks how plain Win32 input numbers turn into movements of the view, with no window created.
 * Key presses go through KeyDownEvent, scroll bar requests through ScrollBarAction and
 * ScrolledView, and wheel deltas through WheelNotches. The key and scroll bar tests walk tables
 * whose rows do not depend on each other, and ExpectEvent compares the resulting events. The wheel
 * tests feed a list of turns to one accumulator, so the order within a list matters.
 */
#include "platform/win32/win32_keys.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "frame/view.h"

namespace triliza {
namespace {

using E = WindowEvent::Type;

// The fields of a view key or a break that the translation sets; no other event comes of it.
struct Expected {
  E type = E::ViewKey;
  ViewKey view_key = ViewKey::Left;
  // Left out of a row, this expects Ctrl to be off, and ExpectEvent does compare it for a view
  // key.
  bool control = false;
};

void ExpectEvent(const WindowEvent& event, const Expected& expected) {
  EXPECT_EQ(event.type, expected.type);
  // A break has no key to compare, so its row leaves the other fields at their defaults.
  if (expected.type != E::ViewKey) return;
  EXPECT_EQ(event.view_key, expected.view_key);
  EXPECT_EQ(event.control, expected.control);
}

TEST(Win32Keys, ViewKeysCarryCtrlAsHeldAndCtrlBreakBreaks) {
  // Pause alone has its own code, while Windows reports Ctrl+Break as kVkCancel, so the two need
  // separate rows.
  constexpr unsigned kVkPause = 0x13;
  const struct {
    const char* what;
    unsigned virtual_key;
    bool control;
    // Empty when the key press must give no event at all.
    std::optional<Expected> event;
  } cases[] = {
      {"Left", win32::kVkLeft, false, Expected{E::ViewKey, ViewKey::Left}},
      {"Ctrl+Left", win32::kVkLeft, true, Expected{E::ViewKey, ViewKey::Left, true}},
      {"Right", win32::kVkRight, false, Expected{E::ViewKey, ViewKey::Right}},
      {"Ctrl+Right", win32::kVkRight, true, Expected{E::ViewKey, ViewKey::Right, true}},
      {"Up", win32::kVkUp, false, Expected{E::ViewKey, ViewKey::Up}},
      {"Ctrl+Down", win32::kVkDown, true, Expected{E::ViewKey, ViewKey::Down, true}},
      {"Page Up", win32::kVkPrior, false, Expected{E::ViewKey, ViewKey::PageUp}},
      {"Page Down", win32::kVkNext, false, Expected{E::ViewKey, ViewKey::PageDown}},
      {"Home", win32::kVkHome, false, Expected{E::ViewKey, ViewKey::Home}},
      {"Ctrl+Home", win32::kVkHome, true, Expected{E::ViewKey, ViewKey::Home, true}},
      {"End", win32::kVkEnd, false, Expected{E::ViewKey, ViewKey::End}},
      {"Ctrl+End", win32::kVkEnd, true, Expected{E::ViewKey, ViewKey::End, true}},
      {"Ctrl-Break", win32::kVkCancel, true, Expected{E::Break}},
      // Keys that type come again as WM_CHAR, and the others mean nothing to the window.
      {"a letter", 'A', false, std::nullopt},
      {"Ctrl-C", 'C', true, std::nullopt},
      {"Enter", 0x0D, false, std::nullopt},
      {"Ctrl alone", 0x11, true, std::nullopt},
      {"Pause alone", kVkPause, false, std::nullopt},
      {"F4", 0x73, false, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<WindowEvent> event = KeyDownEvent(c.virtual_key, c.control);
    // Must stop here on a mismatch, because the next line dereferences both optionals.
    ASSERT_EQ(event.has_value(), c.event.has_value());
    if (event) ExpectEvent(*event, *c.event);
  }
}

// The same request means a different key on each bar. kSbTop is plain Home on the horizontal bar
// but Home with Ctrl on the vertical one, because plain Home goes to the first column and would
// leave the row alone.
TEST(Win32Keys, ScrollBarRequestsMoveTheViewAlongTheirBar) {
  using A = ScrollAction::Type;
  // Windows sends this after the scroll requests themselves, when the user lets go, so it must not
  // move the view again.
  constexpr unsigned kSbEndScroll = 8;
  const auto H = ScrollBar::Horizontal;
  const auto V = ScrollBar::Vertical;
  const struct {
    const char* what;
    ScrollBar bar;
    unsigned request;
    A action;
    // Compared only in rows that expect A::Event; thumb and ignored rows leave it at its default.
    Expected event = {};
  } cases[] = {
      {"line left", H, win32::kSbLineUp, A::Event, {E::ViewKey, ViewKey::Left}},
      {"line right", H, win32::kSbLineDown, A::Event, {E::ViewKey, ViewKey::Right}},
      {"page left", H, win32::kSbPageUp, A::Event, {E::ViewKey, ViewKey::PageLeft}},
      {"page right", H, win32::kSbPageDown, A::Event, {E::ViewKey, ViewKey::PageRight}},
      {"left end", H, win32::kSbTop, A::Event, {E::ViewKey, ViewKey::Home}},
      {"right end", H, win32::kSbBottom, A::Event, {E::ViewKey, ViewKey::End}},
      {"line up", V, win32::kSbLineUp, A::Event, {E::ViewKey, ViewKey::Up}},
      {"line down", V, win32::kSbLineDown, A::Event, {E::ViewKey, ViewKey::Down}},
      {"page up", V, win32::kSbPageUp, A::Event, {E::ViewKey, ViewKey::PageUp}},
      {"page down", V, win32::kSbPageDown, A::Event, {E::ViewKey, ViewKey::PageDown}},
      {"top", V, win32::kSbTop, A::Event, {E::ViewKey, ViewKey::Home, true}},
      {"bottom", V, win32::kSbBottom, A::Event, {E::ViewKey, ViewKey::End, true}},
      {"thumb dragged sideways", H, win32::kSbThumbTrack, A::Thumb},
      {"thumb dropped sideways", H, win32::kSbThumbPosition, A::Thumb},
      {"thumb dragged", V, win32::kSbThumbTrack, A::Thumb},
      {"thumb dropped", V, win32::kSbThumbPosition, A::Thumb},
      {"end of a horizontal scroll", H, kSbEndScroll, A::Ignore},
      {"end of a vertical scroll", V, kSbEndScroll, A::Ignore},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ScrollAction action = ScrollBarAction(c.bar, c.request);
    ASSERT_EQ(action.type, c.action);
    if (action.type == A::Event) ExpectEvent(action.event, c.event);
  }
}

// Where the window moves a view of 40 by 10 cells from row 5, column 20: each bar's ends are the
// ends of the screen along that bar, and the thumb takes its axis to the track position; the
// other axis stays where it was, and the view stays on the screen.
TEST(Win32Keys, AScrollBarMovesTheViewAlongItself) {
  constexpr unsigned kSbEndScroll = 8;
  const auto H = ScrollBar::Horizontal;
  const auto V = ScrollBar::Vertical;
  const struct {
    const char* what;
    ScrollBar bar;
    unsigned request;
    // Only thumb requests use it: "line down" passes 0 and still goes from row 5 to 6, and the end
    // of a scroll passes 9 and stays at row 5.
    int track_position;
    // Row first, then column. The last row a view 10 rows high can start from is kScreenRows - 10,
    // so a larger thumb position ends there.
    CellPos expected;
  } cases[] = {
      {"top", V, win32::kSbTop, 0, {0, 20}},
      {"bottom", V, win32::kSbBottom, 0, {kScreenRows - 10, 20}},
      {"left end", H, win32::kSbTop, 0, {5, 0}},
      {"right end", H, win32::kSbBottom, 0, {5, kScreenColumns - 40}},
      {"line down", V, win32::kSbLineDown, 0, {6, 20}},
      {"page right, held at the last column", H, win32::kSbPageDown, 0, {5, kScreenColumns - 40}},
      {"thumb dragged", V, win32::kSbThumbTrack, 9, {9, 20}},
      {"thumb dropped", V, win32::kSbThumbPosition, 2, {2, 20}},
      {"thumb dragged sideways", H, win32::kSbThumbTrack, 33, {5, 33}},
      {"thumb past the last row", V, win32::kSbThumbTrack, 30, {kScreenRows - 10, 20}},
      {"thumb before the first column", H, win32::kSbThumbTrack, -3, {5, 0}},
      {"end of a scroll", V, kSbEndScroll, 9, {5, 20}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new view for each row, so that no case starts where the one before it ended.
    View view;
    // The size is columns by rows, while the position below is row then column.
    view.Resize({40, 10});
    view.MoveTo({5, 20});
    const View moved = ScrolledView(c.bar, c.request, view, c.track_position);
    EXPECT_EQ(moved.origin(), c.expected);
    EXPECT_EQ(moved.size(), view.size());
  }
}

// Turns of the wheel in order, and the notches each one completes.
struct Turn {
  Wheel wheel;
  // Signed: positive is away from the user on the vertical wheel and to the right on the
  // horizontal one.
  int delta;
  bool shift;
  ViewKey key;  // of the notches, when there are any
  // With 0 here the key is not compared, and only tells the reader which way the turn goes.
  int notches;
};

void ExpectNotches(const char* what, const std::vector<Turn>& turns) {
  SCOPED_TRACE(what);
  // One accumulator for the whole list, so that what a turn leaves over reaches the next turn.
  WheelNotches wheel;
  for (std::size_t at = 0; at < turns.size(); ++at) {
    const Turn& turn = turns[at];
    const WheelNotches::Steps steps = wheel.Turn(turn.wheel, turn.delta, turn.shift);
    EXPECT_EQ(steps.count, turn.notches) << "turn " << at;
    if (turn.notches > 0) {
      EXPECT_EQ(steps.key, turn.key) << "turn " << at;
    }
  }
}

constexpr Wheel kV = Wheel::Vertical;
constexpr Wheel kH = Wheel::Horizontal;
// 120 in Win32; the literal deltas below rely on it, as three turns of 40 make one notch.
constexpr int kNotch = win32::kWheelDelta;

TEST(Win32Wheel, ANotchIsOneStepOfTheView) {
  ExpectNotches("away from the user is up", {{kV, kNotch, false, ViewKey::WheelUp, 1}});
  ExpectNotches("towards the user is down", {{kV, -kNotch, false, ViewKey::WheelDown, 1}});
  // Shift moves a vertical turn to the columns, where a positive delta means left, the opposite of
  // the sideways wheel's sign.
  ExpectNotches("with Shift, away is left", {{kV, kNotch, true, ViewKey::WheelLeft, 1}});
  ExpectNotches("with Shift, towards is right", {{kV, -kNotch, true, ViewKey::WheelRight, 1}});
  ExpectNotches("tilted right", {{kH, kNotch, false, ViewKey::WheelRight, 1}});
  ExpectNotches("tilted left", {{kH, -kNotch, false, ViewKey::WheelLeft, 1}});
  ExpectNotches("Shift does not turn a sideways wheel",
                {{kH, kNotch, true, ViewKey::WheelRight, 1}});
  // A delta of -360 must give a count of 3 from a single call.
  ExpectNotches("a fast turn, three notches in one message",
                {{kV, -3 * kNotch, false, ViewKey::WheelDown, 3}});
}

TEST(Win32Wheel, PartsOfANotchAddUpAndTheRestWaits) {
  // The sum runs 40, 80, 120: the third turn completes a notch and leaves nothing, so the fourth
  // starts again at 40.
  ExpectNotches("a high-resolution wheel, a third of a notch at a time",
                {{kV, 40, false, ViewKey::WheelUp, 0},
                 {kV, 40, false, ViewKey::WheelUp, 0},
                 {kV, 40, false, ViewKey::WheelUp, 1},
                 {kV, 40, false, ViewKey::WheelUp, 0}});
  // -200 gives one notch and leaves -80; another -40 makes -120, the second notch.
  ExpectNotches(
      "what is past a whole notch counts towards the next",
      {{kV, -200, false, ViewKey::WheelDown, 1}, {kV, -40, false, ViewKey::WheelDown, 1}});
  // 60 and -60 cancel out. Had the first 60 stayed, the full turn back would reach only -60 and
  // complete nothing.
  ExpectNotches("turned back before a notch is complete, nothing moves",
                {{kV, 60, false, ViewKey::WheelUp, 0},
                 {kV, -60, false, ViewKey::WheelDown, 0},
                 {kV, -kNotch, false, ViewKey::WheelDown, 1}});
  // Both turns go left although their signs differ, so the two halves must add up to one notch
  // rather than cancel.
  ExpectNotches("Shift and a sideways wheel add up, both moving the view sideways",
                {{kV, 60, true, ViewKey::WheelLeft, 0}, {kH, -60, false, ViewKey::WheelLeft, 1}});
  // The second turn would complete a notch if rows and columns shared a sum. Instead the column
  // halves, left then right, cancel out, and the last turn brings the rows from 60 to 120.
  ExpectNotches("rows and columns keep their parts apart", {{kV, 60, false, ViewKey::WheelUp, 0},
                                                            {kV, 60, true, ViewKey::WheelLeft, 0},
                                                            {kH, 60, false, ViewKey::WheelRight, 0},
                                                            {kV, 60, false, ViewKey::WheelUp, 1}});
}

}  // namespace
}  // namespace triliza
