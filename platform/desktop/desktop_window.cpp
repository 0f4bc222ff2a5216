#include "platform/desktop/desktop_display.h"

#include <gdk/gdkwayland.h>

#include <algorithm>
#include <utility>

namespace triliza {

namespace {

constexpr int kSmallestPoints = 6;
constexpr int kLargestPoints = 48;

}  // namespace

DesktopDisplay::~DesktopDisplay() {
  if (Usable()) Destroy();
  ForgetLayouts();
  if (font_ != nullptr) pango_font_description_free(font_);
}

void DesktopDisplay::Create(std::string_view caption) {
  for (auto& row : rows_)
    row.fill(' ');
  if (ServerGone()) return;  // gone before the window was made: the window counts as closed
  window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  std::string title = CellText(caption);
  gtk_window_set_title(GTK_WINDOW(window_), title.c_str());
  accessible_.SetCaption(std::move(title));
  area_ = accessible_.NewScreenArea();
  gtk_widget_set_hexpand(area_, TRUE);
  gtk_widget_set_vexpand(area_, TRUE);
  column_adjustment_ = gtk_adjustment_new(0, 0, kScreenColumns, 1, kScreenColumns, kScreenColumns);
  row_adjustment_ = gtk_adjustment_new(0, 0, kScreenRows, 1, kScreenRows, kScreenRows);
  vertical_bar_ = NewScreenScrollBar(GTK_ORIENTATION_VERTICAL, row_adjustment_);
  horizontal_bar_ = NewScreenScrollBar(GTK_ORIENTATION_HORIZONTAL, column_adjustment_);
  grid_ = gtk_grid_new();
  gtk_grid_attach(GTK_GRID(grid_), area_, 0, 0, 1, 1);
  gtk_grid_attach(GTK_GRID(grid_), vertical_bar_, 1, 0, 1, 1);
  gtk_grid_attach(GTK_GRID(grid_), horizontal_bar_, 0, 1, 1, 1);
  gtk_container_add(GTK_CONTAINER(window_), grid_);
  gtk_widget_show_all(grid_);  // hidden widgets measure 0: the scroll bars set the size hints
  input_method_ = gtk_im_multicontext_new();

  font_ = NewCellFont(0);
  desktop_points_ = pango_font_description_get_size(font_) / PANGO_SCALE;
  font_points_ = desktop_points_;
  ApplyFont();
  const auto [width, height] = WindowSizeFor({});
  gtk_window_set_default_size(GTK_WINDOW(window_), width, height);
  ConnectEvents();
  gtk_widget_show(window_);
  gtk_im_context_set_client_window(input_method_, gtk_widget_get_window(window_));
}

void DesktopDisplay::SetCaption(std::string_view caption, bool) {
  if (!Usable()) return;
  std::string title = CellText(caption);
  gtk_window_set_title(GTK_WINDOW(window_), title.c_str());
  accessible_.SetCaption(std::move(title));
}

void DesktopDisplay::Destroy() {
  if (!Usable()) return;
  if (icon_source_ != 0) g_source_remove(icon_source_);
  icon_source_ = 0;
  gtk_im_context_set_client_window(input_method_, nullptr);
  g_object_unref(input_method_);
  input_method_ = nullptr;
  gtk_widget_destroy(window_);
  window_ = area_ = grid_ = vertical_bar_ = horizontal_bar_ = nullptr;
  column_adjustment_ = row_adjustment_ = nullptr;
  // The window leaves the screen now, not when the process ends.
  gdk_display_flush(gdk_display_get_default());
}

// Measures the cells in the current font; the window's size limits follow them.
void DesktopDisplay::ApplyFont() {
  cell_ = MeasureCells(gtk_widget_get_pango_context(area_), font_);
  ForgetLayouts();
  gtk_widget_set_size_request(area_, cell_.width, cell_.height);
  SetSizeHints();
  gtk_widget_queue_draw(area_);
}

// Keeps the cells the window shows, each now larger or smaller.
void DesktopDisplay::ChangeFontSize(int points) {
  points = std::clamp(points, kSmallestPoints, kLargestPoints);
  if (points == font_points_) return;
  font_points_ = points;
  pango_font_description_free(font_);
  font_ = NewCellFont(font_points_);
  const ViewSize shown = visible_;
  ApplyFont();
  const auto [width, height] = WindowSizeFor(shown);
  gtk_window_resize(GTK_WINDOW(window_), width, height);
}

// The window grows and shrinks by whole cells. Under X it never grows beyond the whole screen, nor
// beyond the work area of its monitor: cells and scroll bars past the monitor's edge could not be
// reached. A Wayland compositor is given no largest size, since a window that it maximizes must
// take the size it is given, which GDK would hold to the largest and so break the protocol: there
// a window made larger shows the whole screen with empty space beside it.
void DesktopDisplay::SetSizeHints() {
  // The hints are for the whole toplevel, the decorations that GTK draws itself included.
  const auto [bar_width, bar_height] = WindowSizeFor({0, 0});
  const auto [frame_width, frame_height] = decoration_;
  GdkGeometry hints{};
  hints.base_width = bar_width + frame_width;
  hints.base_height = bar_height + frame_height;
  hints.width_inc = cell_.width;
  hints.height_inc = cell_.height;
  hints.min_width = hints.base_width + cell_.width;
  hints.min_height = hints.base_height + cell_.height;
  auto kinds =
      static_cast<GdkWindowHints>(GDK_HINT_MIN_SIZE | GDK_HINT_BASE_SIZE | GDK_HINT_RESIZE_INC);
  if (!GDK_IS_WAYLAND_DISPLAY(gtk_widget_get_display(window_))) {
    const auto [width, height] = WindowSizeFor(LargestView());
    hints.max_width = width + frame_width;
    hints.max_height = height + frame_height;
    kinds = static_cast<GdkWindowHints>(kinds | GDK_HINT_MAX_SIZE);
  }
  gtk_window_set_geometry_hints(GTK_WINDOW(window_), nullptr, &hints, kinds);
}

// On Wayland GTK draws the title bar, the border and the shadow itself, inside the toplevel (an X
// window manager's frame is outside it). The theme decides their size, and maximizing changes it:
// it is measured each time the window is laid out.
void DesktopDisplay::FollowDecoration() {
  GtkAllocation whole;
  GtkAllocation grid;
  gtk_widget_get_allocation(window_, &whole);
  gtk_widget_get_allocation(grid_, &grid);
  const std::pair<int, int> now{whole.width - grid.width, whole.height - grid.height};
  if (now == decoration_) return;
  decoration_ = now;
  SetSizeHints();
}

// Until the window is on the screen its monitor is the primary one, and its frame unknown.
ViewSize DesktopDisplay::LargestView() const {
  GdkDisplay* display = gtk_widget_get_display(window_);
  GdkWindow* window = gtk_widget_get_window(window_);
  GdkMonitor* monitor = window != nullptr ? gdk_display_get_monitor_at_window(display, window)
                                          : gdk_display_get_primary_monitor(display);
  if (monitor == nullptr) monitor = gdk_display_get_monitor(display, 0);
  if (monitor == nullptr) return {};
  GdkRectangle room;
  gdk_monitor_get_workarea(monitor, &room);
  if (window != nullptr) {  // the window manager's frame, outside the toplevel, takes its share
    GdkRectangle frame;
    gdk_window_get_frame_extents(window, &frame);
    room.width -= frame.width - gdk_window_get_width(window);
    room.height -= frame.height - gdk_window_get_height(window);
  }
  const auto [bar_width, bar_height] = WindowSizeFor({0, 0});
  const auto [frame_width, frame_height] = decoration_;
  return {std::clamp((room.width - frame_width - bar_width) / cell_.width, 1, kScreenColumns),
          std::clamp((room.height - frame_height - bar_height) / cell_.height, 1, kScreenRows)};
}

std::pair<int, int> DesktopDisplay::WindowSizeFor(ViewSize cells) const {
  int bar_width = 0;
  int bar_height = 0;
  gtk_widget_get_preferred_width(vertical_bar_, nullptr, &bar_width);
  gtk_widget_get_preferred_height(horizontal_bar_, nullptr, &bar_height);
  return {bar_width + cells.columns * cell_.width, bar_height + cells.rows * cell_.height};
}

// A resize is shown at once: until the terminal has seen it, the view is held inside the screen
// here.
CellPos DesktopDisplay::ShownOrigin() const {
  return ClampOrigin(origin_, visible_);
}

void DesktopDisplay::UpdateScrollBars() {
  const CellPos origin = ShownOrigin();
  setting_bars_ = true;
  gtk_adjustment_configure(column_adjustment_, origin.column, 0, kScreenColumns, 1, visible_.columns,
                           visible_.columns);
  gtk_adjustment_configure(row_adjustment_, origin.row, 0, kScreenRows, 1, visible_.rows,
                           visible_.rows);
  setting_bars_ = false;
}

void DesktopDisplay::OnAllocate(GtkWidget*, GdkRectangle* allocation, gpointer self) {
  auto& display = *static_cast<DesktopDisplay*>(self);
  display.FollowDecoration();
  const ViewSize now{std::clamp(allocation->width / display.cell_.width, 1, kScreenColumns),
                     std::clamp(allocation->height / display.cell_.height, 1, kScreenRows)};
  if (now == display.visible_) return;
  display.visible_ = now;
  display.UpdateScrollBars();
  display.Queue({WindowEvent::Type::Resize});
}

void DesktopDisplay::OnScrollBar(GtkAdjustment*, gpointer self) {
  auto& display = *static_cast<DesktopDisplay*>(self);
  if (display.setting_bars_) return;
  WindowEvent event{WindowEvent::Type::ViewTo};
  event.view_origin = {static_cast<int>(gtk_adjustment_get_value(display.row_adjustment_) + 0.5),
                       static_cast<int>(gtk_adjustment_get_value(display.column_adjustment_) + 0.5)};
  display.Queue(event);
}

}  // namespace triliza
