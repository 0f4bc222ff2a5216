// What the program and the desktop-window module agree on. The module is opened only when the
// window is chosen, so that other runs never load GTK.
#pragma once

#include "platform/display.h"

// Starts GTK and returns a new desktop display, or nullptr when no graphical display can be
// reached. The caller owns the display and deletes it through its virtual destructor; nothing
// thrown ever leaves the module.
extern "C" triliza::Display* triliza_open_window_display();

namespace triliza {

using OpenWindowDisplay = Display* (*)();
inline constexpr const char* kWindowModuleEntry = "triliza_open_window_display";
inline constexpr const char* kWindowModuleFile = "triliza-window.so";

}  // namespace triliza
