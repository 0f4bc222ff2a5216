#include "platform/desktop/compositor_watch.h"

#include <gdk/gdkwayland.h>
#include <poll.h>

#include "platform/desktop/desktop_display.h"

namespace triliza {

namespace {

// Ahead of GDK's own source (GDK_PRIORITY_EVENTS): a source of higher priority that is ready
// keeps GLib from preparing or checking the lower ones in that iteration.
constexpr int kWatchPriority = G_PRIORITY_HIGH;

struct ConnectionWatch {
  GSource source;
  int fd;
  gpointer tag;
};

bool Closed(int fd) {
  pollfd connection{fd, 0, 0};
  return poll(&connection, 1, 0) > 0 && (connection.revents & (POLLHUP | POLLERR)) != 0;
}

// GDK's source writes out the pending requests while it prepares, and a write to a closed
// connection ends the process: the connection is looked at before that, not only after the poll.
gboolean Prepare(GSource* source, gint* timeout) {
  *timeout = -1;
  return Closed(reinterpret_cast<ConnectionWatch*>(source)->fd);
}

gboolean Check(GSource* source) {
  auto* watch = reinterpret_cast<ConnectionWatch*>(source);
  return (g_source_query_unix_fd(source, watch->tag) & (G_IO_HUP | G_IO_ERR)) != 0;
}

// Nothing touches GTK from here on: the next event the terminal asks for is a close.
gboolean Dispatch(GSource*, GSourceFunc, gpointer) {
  DesktopDisplay::MarkServerGone();
  return G_SOURCE_REMOVE;
}

GSourceFuncs watch_funcs = {Prepare, Check, Dispatch, nullptr, nullptr, nullptr};

}  // namespace

void WatchCompositor(GdkDisplay* display) {
  const int fd = wl_display_get_fd(gdk_wayland_display_get_wl_display(display));
  GSource* source = g_source_new(&watch_funcs, sizeof(ConnectionWatch));
  auto* watch = reinterpret_cast<ConnectionWatch*>(source);
  watch->fd = fd;
  watch->tag = g_source_add_unix_fd(source, fd, static_cast<GIOCondition>(G_IO_HUP | G_IO_ERR));
  g_source_set_priority(source, kWatchPriority);
  g_source_attach(source, nullptr);
  g_source_unref(source);
}

}  // namespace triliza
