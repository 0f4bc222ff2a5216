/*
 * Decides what a key press does: queue an event, change the font size, go to the input method or
 * be dropped. MapKey keeps no state, and its first match wins: break and close, keys that move the
 * view, keys with a fixed control character, then Ctrl combinations.
 */
#include "platform/desktop/desktop_keys.h"

#include "text/control_bytes.h"

namespace triliza {

namespace {

KeyAction Act(KeyAction::Type type) {
  return {type, {}};
}

KeyAction Char(std::uint8_t character) {
  return {KeyAction::Type::Event, {WindowEvent::Type::Char, character}};
}

KeyAction ViewKeyPress(ViewKey key, bool control) {
  return {KeyAction::Type::Event, {WindowEvent::Type::ViewKey, 0, key, control}};
}

std::optional<ViewKey> ViewKeyOf(guint keyval) {
  switch (keyval) {
    case GDK_KEY_Left:
    case GDK_KEY_KP_Left:
      return ViewKey::Left;
    case GDK_KEY_Right:
    case GDK_KEY_KP_Right:
      return ViewKey::Right;
    case GDK_KEY_Up:
    case GDK_KEY_KP_Up:
      return ViewKey::Up;
    case GDK_KEY_Down:
    case GDK_KEY_KP_Down:
      return ViewKey::Down;
    case GDK_KEY_Page_Up:
    case GDK_KEY_KP_Page_Up:
      return ViewKey::PageUp;
    case GDK_KEY_Page_Down:
    case GDK_KEY_KP_Page_Down:
      return ViewKey::PageDown;
    case GDK_KEY_Home:
    case GDK_KEY_KP_Home:
      return ViewKey::Home;
    case GDK_KEY_End:
    case GDK_KEY_KP_End:
      return ViewKey::End;
    default:
      return std::nullopt;
  }
}

}  // namespace

KeyAction MapKey(guint keyval, guint latin_keyval, GdkModifierType state) {
  const bool control = (state & GDK_CONTROL_MASK) != 0;
  const bool alt = (state & GDK_MOD1_MASK) != 0;
  if (keyval == GDK_KEY_Break || (control && keyval == GDK_KEY_Pause)) {
    return {KeyAction::Type::Event, {WindowEvent::Type::Break}};
  }
  if (alt && keyval == GDK_KEY_F4) return {KeyAction::Type::Event, {WindowEvent::Type::Close}};
  // Ahead of the Ctrl block, which would ignore Ctrl with an arrow; here the modifier goes along
  // in the event.
  if (const auto view_key = ViewKeyOf(keyval)) return ViewKeyPress(*view_key, control);
  switch (keyval) {
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_ISO_Enter:
      return Char(control ? kLineFeed : kEnter);
    case GDK_KEY_BackSpace:
      return Char(control ? kDelete : kBackspace);
    case GDK_KEY_Tab:
    case GDK_KEY_ISO_Left_Tab:
      return Char(kTab);
    case GDK_KEY_Escape:
      return Char(kEscape);
    default:
      break;
  }
  // Ctrl together with Alt skips this block and reaches the input method.
  if (control && !alt) {
    switch (keyval) {
      case GDK_KEY_plus:
      // Accepted beside plus because many layouts have both on one key, so Shift makes no
      // difference; underscore does the same for minus.
      case GDK_KEY_equal:
      case GDK_KEY_KP_Add:
        return Act(KeyAction::Type::FontLarger);
      case GDK_KEY_minus:
      case GDK_KEY_underscore:
      case GDK_KEY_KP_Subtract:
        return Act(KeyAction::Type::FontSmaller);
      case GDK_KEY_0:
      case GDK_KEY_KP_0:
        return Act(KeyAction::Type::FontReset);
      default:
        break;
    }
    // Ctrl with a letter, [, \ or ]: the control character of the key in the first layout.
    const guint latin = gdk_keyval_to_upper(latin_keyval);
    if ((latin >= GDK_KEY_A && latin <= GDK_KEY_Z) || latin == GDK_KEY_bracketleft ||
        latin == GDK_KEY_backslash || latin == GDK_KEY_bracketright) {
      // The low five bits give the control character: C, 0x43, becomes 0x03, and [, 0x5B, becomes
      // 0x1B, which is Escape in ASCII.
      return Char(static_cast<std::uint8_t>(latin & 0x1F));
    }
    // Ctrl with another key ends here, so that the input method does not type it as text.
    return Act(KeyAction::Type::Ignore);
  }
  return Act(KeyAction::Type::ToInputMethod);
}

}  // namespace triliza
