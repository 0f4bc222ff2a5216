// The module's entry point: GTK started on no arguments (it would take --display=... as its own X
// display option), and an X server or a Wayland compositor that goes away turned into a closed
// window instead of GTK's exit with code 1, a crash or a SIGTERM; an X server that goes away while
// GTK starts, into a refusal.
#include <gdk/gdkwayland.h>
#include <gdk/gdkx.h>

#include <clocale>
#include <csetjmp>
#include <new>

#include "platform/desktop/compositor_watch.h"
#include "platform/desktop/desktop_display.h"
#include "platform/desktop/desktop_module.h"
#include "text/messages.h"

namespace {

// Xlib's connection, not the project's display.
using XlibDisplay = ::Display;

// Set while GTK starts: GTK cannot go on once its server has gone away in the middle of its own
// start-up, so the start is abandoned there.
std::jmp_buf* starting = nullptr;

int OnServerGone(XlibDisplay*) {
  if (starting != nullptr) std::longjmp(*starting, 1);
  triliza::DesktopDisplay::MarkServerGone();
  return 0;
}

// Returning, instead of Xlib's exit, lets the run end through the terminal as a close.
void OnServerGoneExit(XlibDisplay*, void*) {}

// GTK's start with the program's handler of a lost X connection in place from the first request
// on: GDK sets its own (an exit with code 1) when its X11 display type is first used, so the type
// is readied here first and the program's handler set after it. The frames that a lost connection
// leaves are GTK's and Xlib's alone, and neither is used again.
bool StartGtk() {
  g_type_class_unref(g_type_class_ref(GDK_TYPE_X11_DISPLAY));
  XSetIOErrorHandler(OnServerGone);
  static std::jmp_buf start;
  if (setjmp(start) != 0) {
    starting = nullptr;
    return false;
  }
  starting = &start;
  const bool started = gtk_init_check(nullptr, nullptr);
  starting = nullptr;
  return started;
}

// A server that goes away in the middle of GDK's work leaves GDK and GTK to finish it on the empty
// replies of a dead connection: what they then complain of says nothing about the program.
GLogWriterOutput QuietOnceServerGone(GLogLevelFlags level, const GLogField* fields,
                                     gsize field_count, gpointer) {
  if (triliza::DesktopDisplay::ServerGone() &&
      (level & (G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING)) != 0) {
    for (gsize i = 0; i < field_count; ++i) {
      if (g_strcmp0(fields[i].key, "GLIB_DOMAIN") != 0) continue;
      const auto* domain = static_cast<const char*>(fields[i].value);
      if (g_strcmp0(domain, "Gdk") == 0 || g_strcmp0(domain, "Gtk") == 0)
        return G_LOG_WRITER_HANDLED;
    }
  }
  return g_log_writer_default(level, fields, field_count, nullptr);
}

// The session bus, once connected, is kept from ending the process when it closes. GLib's
// connection raises SIGTERM when the bus goes away, and a bus that GLib started for the desktop's
// settings (there being no session bus) goes away with the X server. Asked for here, before
// anything else uses the bus, the connection belongs to this thread's main context, so its close
// is only acted on after this has run.
void KeepSessionBusOnClose(GObject*, GAsyncResult* result, gpointer) {
  // Held for the rest of the run: every later user of the session bus gets this connection.
  static GDBusConnection* const bus = g_bus_get_finish(result, nullptr);
  if (bus != nullptr) g_dbus_connection_set_exit_on_close(bus, FALSE);
}

}  // namespace

extern "C" [[gnu::visibility("default")]] triliza::Display* triliza_open_desktop_display(
    const char* (*catalogue_folder)()) {
  // The module has its own copy of the messages' code, which binds the catalogue again at its
  // first message: from the program's folder, as the program's copy does.
  triliza::FindCataloguesWith(catalogue_folder);
  g_set_prgname("triliza");
  // GTK's own setlocale(LC_ALL, "") would make numbers follow the locale. The character set is
  // the environment's, as everywhere in the program: without it GDK cannot convert the Greek
  // caption for the ICCCM names (WM_NAME, WM_ICON_NAME) that window managers and tools read.
  gtk_disable_setlocale();
  std::setlocale(LC_CTYPE, "");
  // The window draws with cairo alone. GDK's probe of OpenGL at start-up crashes in the GL
  // library when the X server goes away meanwhile.
  g_setenv("GDK_GL", "disable", TRUE);
  if (!StartGtk()) return nullptr;
  g_log_set_writer_func(QuietOnceServerGone, nullptr, nullptr);
  GdkDisplay* display = gdk_display_get_default();
  if (GDK_IS_X11_DISPLAY(display)) {
    XSetIOErrorExitHandler(gdk_x11_display_get_xdisplay(display), OnServerGoneExit, nullptr);
  } else if (GDK_IS_WAYLAND_DISPLAY(display)) {
    triliza::WatchCompositor(display);
  }
  g_bus_get(G_BUS_TYPE_SESSION, nullptr, KeepSessionBusOnClose, nullptr);
  return new (std::nothrow) triliza::DesktopDisplay;
}
