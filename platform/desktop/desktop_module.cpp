// The module's entry point: GTK started on no arguments (it would take --display=... as its own X
// display option), and an X server or a Wayland compositor that goes away turned into a closed
// window instead of GTK's exit with code 1.
#include <gdk/gdkwayland.h>
#include <gdk/gdkx.h>

#include <clocale>
#include <new>

#include "platform/desktop/compositor_watch.h"
#include "platform/desktop/desktop_display.h"
#include "platform/desktop/desktop_module.h"

namespace {

// Xlib's connection, not the project's display.
using XlibDisplay = ::Display;

int OnServerGone(XlibDisplay*) {
  triliza::DesktopDisplay::MarkServerGone();
  return 0;
}

// Returning, instead of Xlib's exit, lets the run end through the terminal as a close.
void OnServerGoneExit(XlibDisplay*, void*) {}

}  // namespace

extern "C" [[gnu::visibility("default")]] triliza::Display* triliza_open_desktop_display() {
  g_set_prgname("triliza");
  // GTK's own setlocale(LC_ALL, "") would make numbers follow the locale. The character set is
  // the environment's, as everywhere in the program: without it GDK cannot convert the Greek
  // caption for the ICCCM names (WM_NAME, WM_ICON_NAME) that window managers and tools read.
  gtk_disable_setlocale();
  std::setlocale(LC_CTYPE, "");
  if (!gtk_init_check(nullptr, nullptr)) return nullptr;
  GdkDisplay* display = gdk_display_get_default();
  if (GDK_IS_X11_DISPLAY(display)) {
    XSetIOErrorHandler(OnServerGone);
    XSetIOErrorExitHandler(gdk_x11_display_get_xdisplay(display), OnServerGoneExit, nullptr);
  } else if (GDK_IS_WAYLAND_DISPLAY(display)) {
    triliza::WatchCompositor(display);
  }
  return new (std::nothrow) triliza::DesktopDisplay;
}
