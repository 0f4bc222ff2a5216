// What the program and the desktop-window module agree on. The module is opened only when the
// window is chosen, so that other runs never load GTK.
#pragma once

#include "frame/display.h"

// Starts GTK and returns a new desktop display, or nullptr when no graphical display can be
// reached. The caller owns the display and deletes it through its virtual destructor; nothing
// thrown ever leaves the module. The module's messages (the names it gives screen readers) come
// from the catalogues in the folder that `catalogue_folder` gives, the program's own.
extern "C" triliza::Display* triliza_open_desktop_display(const char* (*catalogue_folder)());

namespace triliza {

using OpenDesktopDisplay = Display* (*)(const char* (*)());
inline constexpr const char* kDesktopModuleEntry = "triliza_open_desktop_display";
inline constexpr const char* kDesktopModuleFile = "triliza-desktop.so";

}  // namespace triliza
