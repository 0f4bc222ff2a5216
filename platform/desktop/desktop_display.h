// The window on a Linux desktop, drawn with GTK 3: the screen's view in a drawing area between two
// scroll bars, and a modal box for the failure report. Signal handlers only record what happened;
// the terminal takes it through NextEvent, which iterates the GLib main context. Drawing always
// comes from the display's own copy of the rows. The work is split by job: window and size
// (desktop_window.cpp), drawing and caret (desktop_drawing.cpp), events (desktop_events.cpp) and the report
// box (desktop_message_box.cpp); the screen for screen readers is desktop_accessible.cpp's.
#pragma once

#include <gtk/gtk.h>

#include <array>
#include <deque>
#include <string>
#include <utility>

#include "frame/display.h"
#include "platform/desktop/cell_font.h"
#include "platform/desktop/desktop_accessible.h"

namespace triliza {

class DesktopDisplay final : public Display {
 public:
  DesktopDisplay() = default;
  ~DesktopDisplay() override;
  DesktopDisplay(const DesktopDisplay&) = delete;
  DesktopDisplay& operator=(const DesktopDisplay&) = delete;

  void Create(std::string_view caption) override;
  void SetCaption(std::string_view caption, bool active) override;
  void DrawRow(int row, const ScreenRow& cells) override;
  void FinishDraw(CellPos cursor, CellPos view_origin) override;
  void ShowCaret(bool visible) override;
  void Beep() override;
  void ShowMessageBox(std::string_view title, std::string_view text) override;
  void Destroy() override;
  std::optional<WindowEvent> NextEvent(bool wait) override;
  ViewSize VisibleSize() const override { return visible_; }

  // Set once the X server or the Wayland compositor has gone away: GTK is not touched again and
  // the window counts as closed.
  static void MarkServerGone();
  static bool ServerGone();

 private:
  // Window and size.
  bool Usable() const;
  void ApplyFont();
  void ChangeFontSize(int points);
  void SetSizeHints();
  void FollowDecoration();
  // The window's size when it shows that many cells.
  std::pair<int, int> WindowSizeFor(ViewSize cells) const;
  // The most cells that the window can show on its monitor.
  ViewSize LargestView() const;
  void UpdateScrollBars();
  CellPos ShownOrigin() const;
  static void OnAllocate(GtkWidget* area, GdkRectangle* allocation, gpointer self);
  static void OnScrollBar(GtkAdjustment* adjustment, gpointer self);

  // Drawing and caret.
  static gboolean OnDraw(GtkWidget* area, cairo_t* cairo, gpointer self);
  void DrawCells(cairo_t* cairo);
  void ForgetLayouts();
  // The program's icon, looked up in the icon theme only once the first view has been drawn: the
  // lookup would otherwise delay the first prompt.
  static gboolean OnFirstDrawShown(gpointer self);
  void GiveIcon();

  // Events.
  void ConnectEvents();
  void Queue(const WindowEvent& event) { queue_.push_back(event); }
  static gboolean OnKeyPress(GtkWidget* window, GdkEventKey* key, gpointer self);
  static gboolean OnKeyRelease(GtkWidget* window, GdkEventKey* key, gpointer self);
  static void OnCommit(GtkIMContext* context, const gchar* text, gpointer self);
  static gboolean OnDelete(GtkWidget* window, GdkEvent* event, gpointer self);
  static gboolean OnFocus(GtkWidget* window, GdkEventFocus* focus, gpointer self);
  static gboolean OnWheel(GtkWidget* area, GdkEventScroll* scroll, gpointer self);

  GtkWidget* window_ = nullptr;
  GtkWidget* area_ = nullptr;
  GtkWidget* grid_ = nullptr;
  GtkWidget* vertical_bar_ = nullptr;
  GtkWidget* horizontal_bar_ = nullptr;
  GtkAdjustment* column_adjustment_ = nullptr;
  GtkAdjustment* row_adjustment_ = nullptr;
  GtkIMContext* input_method_ = nullptr;
  bool setting_bars_ = false;  // the display moves the thumbs itself: not the user's doing

  PangoFontDescription* font_ = nullptr;
  int font_points_ = 0;
  int desktop_points_ = 0;
  CellMetrics cell_;
  std::pair<int, int> decoration_{};  // what the toplevel adds around the grid
  std::array<PangoLayout*, kScreenRows>
      layouts_{};  // made when a row is drawn, kept until it changes

  std::array<ScreenRow, kScreenRows> rows_{};
  CellPos cursor_;
  CellPos origin_;
  ViewSize visible_;
  bool caret_ = false;
  bool icon_given_ = false;
  guint icon_source_ = 0;  // the pending idle that gives the icon
  ScreenAccessible accessible_{rows_, cursor_, origin_, visible_, cell_};  // for screen readers

  std::deque<WindowEvent> queue_;
};

}  // namespace triliza
