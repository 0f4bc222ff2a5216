// The anchor of the window benchmarks: an empty GTK 3 window as large as triliza's, built with
// the project's flags as triliza's window module is. It draws its background, and again after
// every key press. With --text it also draws one line in the monospace font, which tells the
// cost of starting the fonts from the rest.
#include <gtk/gtk.h>

#include <cstring>

namespace {

gboolean OnKey(GtkWidget* window, GdkEventKey*, gpointer) {
  gtk_widget_queue_draw(window);
  return TRUE;
}

gboolean OnDraw(GtkWidget* area, cairo_t* cairo, gpointer) {
  PangoLayout* layout = gtk_widget_create_pango_layout(area, "ΠΛΗΚΤΡΟΛΟΓΗΣΤΕ ΤΟ ΟΝΟΜΑ");
  PangoFontDescription* font = pango_font_description_from_string("Monospace 11");
  pango_layout_set_font_description(layout, font);
  pango_cairo_show_layout(cairo, layout);
  pango_font_description_free(font);
  g_object_unref(layout);
  return FALSE;
}

}  // namespace

int main(int argc, char** argv) {
  if (!gtk_init_check(nullptr, nullptr)) return 2;
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 734, 464);
  GtkWidget* area = gtk_drawing_area_new();
  if (argc > 1 && std::strcmp(argv[1], "--text") == 0) {
    g_signal_connect(area, "draw", G_CALLBACK(OnDraw), nullptr);
  }
  gtk_container_add(GTK_CONTAINER(window), area);
  g_signal_connect(window, "key-press-event", G_CALLBACK(OnKey), nullptr);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
