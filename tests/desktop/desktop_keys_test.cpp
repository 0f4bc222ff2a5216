/*
 * Feeds a table of key presses through MapKey and checks the action that comes back for each. A
 * row holds the key's value in the active layout, its value in the first layout and the modifiers
 * held, followed by the expected result. The action's type is compared first, and the event inside
 * it only when the type says there is one. No window or display is opened, since the key values
 * and modifier masks are plain constants.
 */
#include "platform/desktop/desktop_keys.h"

#include <gtest/gtest.h>

namespace triliza {
namespace {

constexpr auto kNone = static_cast<GdkModifierType>(0);
constexpr auto kCtrl = GDK_CONTROL_MASK;
constexpr auto kAlt = GDK_MOD1_MASK;
// C++ turns the OR of two plain enumerators into an integer, which needs a cast to become a
// modifier type again.
constexpr auto kCtrlShift = static_cast<GdkModifierType>(GDK_CONTROL_MASK | GDK_SHIFT_MASK);

// The defaults let a row stop at its last field that matters; an Event row that names no event
// would expect a Char of 0.
struct KeyCase {
  const char* what;
  guint keyval;
  // Differs from keyval on another layout: Ctrl with Greek psi has c here, and the row expects 3,
  // as for Ctrl-C.
  guint latin;  // the same key in the first layout
  GdkModifierType state;
  KeyAction::Type action;
  WindowEvent::Type event = WindowEvent::Type::Char;
  std::uint8_t character = 0;
  ViewKey view_key = ViewKey::Left;
  bool control = false;
};

TEST(KeyMap, KeysMeanWhatTheWindowPromises) {
  using A = KeyAction::Type;
  using E = WindowEvent::Type;
  const KeyCase cases[] = {
      {"a letter goes to the input method", GDK_KEY_a, GDK_KEY_a, kNone, A::ToInputMethod},
      {"a dead key goes to the input method", GDK_KEY_dead_acute, GDK_KEY_semicolon, kNone,
       A::ToInputMethod},
      {"Enter", GDK_KEY_Return, GDK_KEY_Return, kNone, A::Event, E::Char, 13},
      {"keypad Enter", GDK_KEY_KP_Enter, GDK_KEY_KP_Enter, kNone, A::Event, E::Char, 13},
      {"Backspace", GDK_KEY_BackSpace, GDK_KEY_BackSpace, kNone, A::Event, E::Char, 8},
      {"Escape", GDK_KEY_Escape, GDK_KEY_Escape, kNone, A::Event, E::Char, 27},
      {"Ctrl-C", GDK_KEY_c, GDK_KEY_c, kCtrl, A::Event, E::Char, 3},
      {"Ctrl-C on the Greek layout", GDK_KEY_Greek_psi, GDK_KEY_c, kCtrl, A::Event, E::Char, 3},
      {"Ctrl-Shift-C", GDK_KEY_C, GDK_KEY_C, kCtrlShift, A::Event, E::Char, 3},
      {"Ctrl with a digit types nothing", GDK_KEY_5, GDK_KEY_5, kCtrl, A::Ignore},
      {"Ctrl-Break", GDK_KEY_Break, GDK_KEY_Break, kCtrl, A::Event, E::Break},
      {"Ctrl-Pause", GDK_KEY_Pause, GDK_KEY_Pause, kCtrl, A::Event, E::Break},
      {"Pause alone", GDK_KEY_Pause, GDK_KEY_Pause, kNone, A::ToInputMethod},
      {"Alt+F4 closes", GDK_KEY_F4, GDK_KEY_F4, kAlt, A::Event, E::Close},
      {"Ctrl+plus", GDK_KEY_plus, GDK_KEY_equal, kCtrlShift, A::FontLarger},
      {"Ctrl+equal", GDK_KEY_equal, GDK_KEY_equal, kCtrl, A::FontLarger},
      {"Ctrl+keypad plus", GDK_KEY_KP_Add, GDK_KEY_KP_Add, kCtrl, A::FontLarger},
      {"Ctrl+minus", GDK_KEY_minus, GDK_KEY_minus, kCtrl, A::FontSmaller},
      {"Ctrl+0", GDK_KEY_0, GDK_KEY_0, kCtrl, A::FontReset},
      {"Left", GDK_KEY_Left, GDK_KEY_Left, kNone, A::Event, E::ViewKey, 0, ViewKey::Left},
      {"Ctrl+Left", GDK_KEY_Left, GDK_KEY_Left, kCtrl, A::Event, E::ViewKey, 0, ViewKey::Left,
       true},
      {"keypad Right", GDK_KEY_KP_Right, GDK_KEY_KP_Right, kNone, A::Event, E::ViewKey, 0,
       ViewKey::Right},
      {"Ctrl+Up", GDK_KEY_Up, GDK_KEY_Up, kCtrl, A::Event, E::ViewKey, 0, ViewKey::Up, true},
      {"Page Down", GDK_KEY_Page_Down, GDK_KEY_Page_Down, kNone, A::Event, E::ViewKey, 0,
       ViewKey::PageDown},
      {"Ctrl+Home", GDK_KEY_Home, GDK_KEY_Home, kCtrl, A::Event, E::ViewKey, 0, ViewKey::Home,
       true},
      {"End", GDK_KEY_End, GDK_KEY_End, kNone, A::Event, E::ViewKey, 0, ViewKey::End},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.what);
    const KeyAction action = MapKey(c.keyval, c.latin, c.state);
    // A wrong type ends the whole test, so later rows go unchecked; the EXPECT checks below let
    // the loop go on.
    ASSERT_EQ(action.type, c.action);
    if (action.type != A::Event) continue;
    EXPECT_EQ(action.event.type, c.event);
    if (c.event == E::Char) {
      EXPECT_EQ(action.event.character, c.character);
    }
    // Left and Ctrl+Left expect the same view key, so only the control flag tells them apart.
    if (c.event == E::ViewKey) {
      EXPECT_EQ(action.event.view_key, c.view_key);
      EXPECT_EQ(action.event.control, c.control);
    }
  }
}

}  // namespace
}  // namespace triliza
