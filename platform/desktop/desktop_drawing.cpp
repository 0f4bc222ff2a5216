#include <algorithm>

#include "platform/desktop/desktop_display.h"

namespace triliza {

namespace {

// The theme's colour of that name, or `fallback` when the theme has none.
GdkRGBA ThemeColour(GtkStyleContext* style, const char* name, GdkRGBA fallback) {
  GdkRGBA colour;
  return gtk_style_context_lookup_color(style, name, &colour) ? colour : fallback;
}

}  // namespace

void DesktopDisplay::DrawRow(int row, const ScreenRow& cells) {
  const auto index = static_cast<std::size_t>(row);
  rows_[index] = cells;
  if (layouts_[index] != nullptr) {
    g_object_unref(layouts_[index]);
    layouts_[index] = nullptr;
  }
}

void DesktopDisplay::FinishDraw(CellPos cursor, CellPos view_origin) {
  cursor_ = cursor;
  origin_ = view_origin;
  if (!Usable()) return;
  UpdateScrollBars();
  gtk_widget_queue_draw(area_);
  accessible_.Update();
}

void DesktopDisplay::ShowCaret(bool visible) {
  caret_ = visible;
  if (Usable()) gtk_widget_queue_draw(area_);
}

void DesktopDisplay::Beep() {
  if (Usable()) gdk_window_beep(gtk_widget_get_window(window_));
}

void DesktopDisplay::ForgetLayouts() {
  for (PangoLayout*& layout : layouts_) {
    if (layout != nullptr) g_object_unref(layout);
    layout = nullptr;
  }
}

gboolean DesktopDisplay::OnFirstDrawShown(gpointer self) {
  auto& display = *static_cast<DesktopDisplay*>(self);
  display.icon_source_ = 0;
  // The drawn view goes to the server before the lookup starts.
  gdk_display_flush(gdk_display_get_default());
  display.GiveIcon();
  return G_SOURCE_REMOVE;
}

void DesktopDisplay::GiveIcon() {
  if (icon_source_ != 0) g_source_remove(icon_source_);
  icon_source_ = 0;
  if (icon_given_) return;
  icon_given_ = true;
  // The default serves the report box too; a window already shown takes the icon by its own name.
  gtk_window_set_default_icon_name("triliza");
  if (Usable()) gtk_window_set_icon_name(GTK_WINDOW(window_), "triliza");
}

gboolean DesktopDisplay::OnDraw(GtkWidget*, cairo_t* cairo, gpointer self) {
  static_cast<DesktopDisplay*>(self)->DrawCells(cairo);
  return TRUE;
}

// The view from the display's own rows, so that a repaint needs nothing from the terminal.
void DesktopDisplay::DrawCells(cairo_t* cairo) {
  if (!icon_given_ && icon_source_ == 0)
    icon_source_ = g_idle_add_full(G_PRIORITY_LOW, OnFirstDrawShown, this, nullptr);
  GtkStyleContext* style = gtk_widget_get_style_context(area_);
  const GdkRGBA base = ThemeColour(style, "theme_base_color", {1, 1, 1, 1});
  const GdkRGBA text = ThemeColour(style, "theme_text_color", {0, 0, 0, 1});
  gdk_cairo_set_source_rgba(cairo, &base);
  cairo_paint(cairo);
  gdk_cairo_set_source_rgba(cairo, &text);

  double clip_left = 0;
  double clip_top = 0;
  double clip_right = 0;
  double clip_bottom = 0;
  cairo_clip_extents(cairo, &clip_left, &clip_top, &clip_right, &clip_bottom);
  const CellPos origin = ShownOrigin();
  PangoContext* context = gtk_widget_get_pango_context(area_);
  for (int row = origin.row; row < kScreenRows; ++row) {
    const int top = (row - origin.row) * cell_.height;
    if (top >= clip_bottom) break;
    if (top + cell_.height <= clip_top) continue;
    const ScreenRow& cells = rows_[static_cast<std::size_t>(row)];
    // A row of spaces is the background already painted: no layout is made for it.
    if (std::all_of(cells.begin(), cells.end(), [](std::uint8_t cell) { return cell == ' '; }))
      continue;
    PangoLayout*& layout = layouts_[static_cast<std::size_t>(row)];
    if (layout == nullptr) layout = NewRowLayout(context, font_, cell_, cells);
    cairo_move_to(cairo, -origin.column * cell_.width, top + cell_.baseline);
    pango_cairo_show_layout_line(cairo, pango_layout_get_line_readonly(layout, 0));
  }
  if (caret_) {
    // One cell wide, on the text baseline.
    const int top = std::min(cell_.baseline, cell_.height - kCaretHeightPixels);
    cairo_rectangle(cairo, (cursor_.column - origin.column) * cell_.width,
                    (cursor_.row - origin.row) * cell_.height + top, cell_.width, kCaretHeightPixels);
    cairo_fill(cairo);
  }
}

}  // namespace triliza
