#include <glib-unix.h>

#include <csignal>

#include "platform/desktop/desktop_display.h"
#include "platform/desktop/desktop_keys.h"
#include "text/cp1253.h"

namespace triliza {

namespace {

bool server_gone = false;
// SIGTERM came: the window counts as closed by the user, now and at every event after.
bool close_signalled = false;

// Run by the main context, not in the signal's handler: GLib's own handler only records it.
gboolean OnTerminate(gpointer) {
  close_signalled = true;
  return G_SOURCE_CONTINUE;
}

}  // namespace

void DesktopDisplay::MarkServerGone() {
  server_gone = true;
}

bool DesktopDisplay::ServerGone() {
  return server_gone;
}

bool DesktopDisplay::Usable() const {
  return window_ != nullptr && !server_gone;
}

void DesktopDisplay::ConnectEvents() {
  gtk_widget_add_events(area_, GDK_SCROLL_MASK);
  g_signal_connect(window_, "key-press-event", G_CALLBACK(OnKeyPress), this);
  g_signal_connect(window_, "key-release-event", G_CALLBACK(OnKeyRelease), this);
  g_signal_connect(window_, "delete-event", G_CALLBACK(OnDelete), this);
  g_signal_connect(window_, "focus-in-event", G_CALLBACK(OnFocus), this);
  g_signal_connect(window_, "focus-out-event", G_CALLBACK(OnFocus), this);
  g_signal_connect(area_, "draw", G_CALLBACK(OnDraw), this);
  g_signal_connect(area_, "size-allocate", G_CALLBACK(OnAllocate), this);
  g_signal_connect(area_, "scroll-event", G_CALLBACK(OnWheel), this);
  g_signal_connect(column_adjustment_, "value-changed", G_CALLBACK(OnScrollBar), this);
  g_signal_connect(row_adjustment_, "value-changed", G_CALLBACK(OnScrollBar), this);
  g_signal_connect(input_method_, "commit", G_CALLBACK(OnCommit), this);
  // SIGTERM closes the window, as its close button does.
  [[maybe_unused]] static const guint terminate_watch =
      g_unix_signal_add(SIGTERM, OnTerminate, nullptr);
}

// Handlers run inside g_main_context_iteration: they only record, so nothing the terminal does
// (a stop included) ever runs inside GTK.
std::optional<WindowEvent> DesktopDisplay::NextEvent(bool wait) {
  for (;;) {
    if (server_gone || close_signalled) return WindowEvent{WindowEvent::Type::Close};
    if (!queue_.empty()) {
      const WindowEvent event = queue_.front();
      queue_.pop_front();
      return event;
    }
    if (!wait && !g_main_context_pending(nullptr)) return std::nullopt;
    g_main_context_iteration(nullptr, wait);
  }
}

gboolean DesktopDisplay::OnKeyPress(GtkWidget*, GdkEventKey* key, gpointer self) {
  auto& display = *static_cast<DesktopDisplay*>(self);
  const auto state = static_cast<GdkModifierType>(key->state);
  guint latin = key->keyval;
  gdk_keymap_translate_keyboard_state(
      gdk_keymap_get_for_display(gdk_window_get_display(key->window)), key->hardware_keycode, state,
      0, &latin, nullptr, nullptr, nullptr);
  const KeyAction action = MapKey(key->keyval, latin, state);
  switch (action.type) {
    case KeyAction::Type::Event:
      display.Queue(action.event);
      break;
    case KeyAction::Type::ToInputMethod:
      gtk_im_context_filter_keypress(display.input_method_, key);
      break;
    case KeyAction::Type::Ignore:
      break;
    case KeyAction::Type::FontLarger:
      display.ChangeFontSize(display.font_points_ + 1);
      break;
    case KeyAction::Type::FontSmaller:
      display.ChangeFontSize(display.font_points_ - 1);
      break;
    case KeyAction::Type::FontReset:
      display.ChangeFontSize(display.desktop_points_);
      break;
  }
  return TRUE;  // no key reaches GTK's own bindings
}

gboolean DesktopDisplay::OnKeyRelease(GtkWidget*, GdkEventKey* key, gpointer self) {
  gtk_im_context_filter_keypress(static_cast<DesktopDisplay*>(self)->input_method_, key);
  return TRUE;
}

// Typed text: each character as its Windows-1253 byte, "?" when the code page lacks it.
void DesktopDisplay::OnCommit(GtkIMContext*, const gchar* text, gpointer self) {
  auto& display = *static_cast<DesktopDisplay*>(self);
  for (const gchar* at = text; *at != '\0'; at = g_utf8_next_char(at)) {
    const gunichar character = g_utf8_get_char(at);
    display.Queue({WindowEvent::Type::Char, UnicodeToCp1253(character).value_or('?')});
  }
}

// The close button, Alt+F4 and the window manager's Close: the terminal decides, GTK does not
// destroy the window.
gboolean DesktopDisplay::OnDelete(GtkWidget*, GdkEvent*, gpointer self) {
  static_cast<DesktopDisplay*>(self)->Queue({WindowEvent::Type::Close});
  return TRUE;
}

gboolean DesktopDisplay::OnFocus(GtkWidget*, GdkEventFocus* focus, gpointer self) {
  auto& display = *static_cast<DesktopDisplay*>(self);
  if (focus->in) {
    gtk_im_context_focus_in(display.input_method_);
  } else {
    gtk_im_context_focus_out(display.input_method_);
  }
  display.accessible_.SetFocused(focus->in != 0);
  WindowEvent event{WindowEvent::Type::Focus};
  event.focused = focus->in != 0;
  display.Queue(event);
  return FALSE;
}

// A notch of the wheel, or with Shift a notch sideways.
gboolean DesktopDisplay::OnWheel(GtkWidget*, GdkEventScroll* scroll, gpointer self) {
  auto& display = *static_cast<DesktopDisplay*>(self);
  const bool sideways = (scroll->state & GDK_SHIFT_MASK) != 0;
  ViewKey key;
  switch (scroll->direction) {
    case GDK_SCROLL_UP:
      key = sideways ? ViewKey::WheelLeft : ViewKey::WheelUp;
      break;
    case GDK_SCROLL_DOWN:
      key = sideways ? ViewKey::WheelRight : ViewKey::WheelDown;
      break;
    case GDK_SCROLL_LEFT:
      key = ViewKey::WheelLeft;
      break;
    case GDK_SCROLL_RIGHT:
      key = ViewKey::WheelRight;
      break;
    default:
      return FALSE;
  }
  display.Queue({WindowEvent::Type::ViewKey, 0, key});
  return TRUE;
}

}  // namespace triliza
