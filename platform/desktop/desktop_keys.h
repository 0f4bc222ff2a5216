// What a key press means to the window, before the input method sees it: a view key, a control
// character, Ctrl-Break, a change of the font size, or a key for the input method.
#pragma once

#include <gdk/gdk.h>

#include "frame/display.h"

namespace triliza {

struct KeyAction {
  enum class Type {
    ToInputMethod,  // typed text, dead keys included: the input method composes it
    Event,          // `event` goes to the terminal
    Ignore,         // a Ctrl key that types nothing
    FontLarger,
    FontSmaller,
    FontReset
  };
  Type type = Type::ToInputMethod;
  WindowEvent event;
};

// `keyval` is the key as the active layout reads it; `latin_keyval` the same key in the first
// layout, so that Ctrl-C is Ctrl-C whichever layout is active.
KeyAction MapKey(guint keyval, guint latin_keyval, GdkModifierType state);

}  // namespace triliza
