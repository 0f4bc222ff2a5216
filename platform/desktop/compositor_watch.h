// The Wayland compositor going away, seen before GDK sees it: GDK's Wayland backend ends the
// process with exit code 1 when it finds the connection closed, where the run must end as a
// closed window, as it does when an X server goes away.
#pragma once

#include <gtk/gtk.h>

namespace triliza {

// Watches the connection of `display`, a Wayland display, and marks the server gone once the
// compositor has closed it.
void WatchCompositor(GdkDisplay* display);

}  // namespace triliza
