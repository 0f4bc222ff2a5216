#include <string>

#include "platform/desktop/desktop_display.h"

namespace triliza {

namespace {

void OnResponse(GtkDialog*, gint, gpointer dismissed) {
  *static_cast<bool*>(dismissed) = true;
}

}  // namespace

// The box runs its own wait on the same main context; the window behind it takes no input and
// goes on repainting from its own rows.
void DesktopDisplay::ShowMessageBox(std::string_view title, std::string_view text) {
  if (ServerGone()) return;
  GiveIcon();
  std::string lines = CellText(text);
  for (std::size_t at = lines.find("\r\n"); at != std::string::npos; at = lines.find("\r\n", at))
    lines.erase(at, 1);
  const std::string caption = CellText(title);

  GtkWidget* box = gtk_dialog_new_with_buttons(
      caption.c_str(), window_ != nullptr ? GTK_WINDOW(window_) : nullptr,
      static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT), "_OK",
      GTK_RESPONSE_OK, nullptr);
  gtk_window_set_resizable(GTK_WINDOW(box), FALSE);
  GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 12);
  gtk_container_set_border_width(GTK_CONTAINER(row), 12);
  gtk_box_pack_start(GTK_BOX(row),
                     gtk_image_new_from_icon_name("dialog-error", GTK_ICON_SIZE_DIALOG), FALSE,
                     FALSE, 0);
  GtkWidget* label = gtk_label_new(lines.c_str());
  gtk_label_set_xalign(GTK_LABEL(label), 0);
  gtk_box_pack_start(GTK_BOX(row), label, TRUE, TRUE, 0);
  gtk_container_add(GTK_CONTAINER(gtk_dialog_get_content_area(GTK_DIALOG(box))), row);
  gtk_dialog_set_default_response(GTK_DIALOG(box), GTK_RESPONSE_OK);
  // Escape and the window manager's close destroy the box inside GTK once it has answered: held
  // here, it stays a widget until this function has taken it down.
  g_object_ref(box);

  bool dismissed = false;
  g_signal_connect(box, "response", G_CALLBACK(OnResponse), &dismissed);
  if (grid_ != nullptr) gtk_widget_set_sensitive(grid_, FALSE);
  gtk_widget_show_all(box);
  gtk_widget_grab_focus(gtk_dialog_get_widget_for_response(GTK_DIALOG(box), GTK_RESPONSE_OK));
  while (!dismissed && !ServerGone())
    g_main_context_iteration(nullptr, TRUE);
  if (ServerGone()) return;  // nothing left to take down
  gtk_widget_destroy(box);
  g_object_unref(box);
  if (grid_ != nullptr) gtk_widget_set_sensitive(grid_, TRUE);
}

}  // namespace triliza
