// The anchor of the window benchmarks: an empty GTK 3 window as large as triliza's, built with
// the project's flags as triliza's window module is. It draws its background, and again after
// every key press.
#include <gtk/gtk.h>

namespace {

gboolean OnKey(GtkWidget* window, GdkEventKey*, gpointer) {
  gtk_widget_queue_draw(window);
  return TRUE;
}

}  // namespace

int main() {
  if (!gtk_init_check(nullptr, nullptr)) return 2;
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 734, 464);
  gtk_container_add(GTK_CONTAINER(window), gtk_drawing_area_new());
  g_signal_connect(window, "key-press-event", G_CALLBACK(OnKey), nullptr);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
