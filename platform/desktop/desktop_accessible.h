// The desktop window for screen readers, through ATK, which GTK 3 hands on to AT-SPI: the screen's
// drawing area gets an accessible object of its own, role terminal, named after the caption, whose
// text is the screen as ScreenText gives it (rows, words, characters, the caret on the cursor cell,
// each cell's place on the screen), and which announces its changes as they are drawn; the scroll
// bars are named by what they move. GTK makes the object only when an assistive tool asks for it:
// until then a run does nothing here beyond keeping the caption and the focus.
#pragma once

#include <gtk/gtk.h>

#include <string>

#include "frame/display.h"
#include "platform/desktop/cell_font.h"
#include "platform/screen_text.h"

namespace triliza {

class ScreenAccessible {
 public:
  // Reads, when asked, the display's own copy of the rows and cursor, and its view (origin,
  // visible size) and cell size, which give each cell's place.
  ScreenAccessible(const ScreenRows& rows, const CellPos& cursor, const CellPos& origin,
                   const ViewSize& visible, const CellMetrics& cell)
      : rows_(rows), cursor_(cursor), origin_(origin), visible_(visible), cell_(cell) {}
  ~ScreenAccessible();
  ScreenAccessible(const ScreenAccessible&) = delete;
  ScreenAccessible& operator=(const ScreenAccessible&) = delete;

  // The drawing area that the screen is drawn in, with this as its accessible side.
  GtkWidget* NewScreenArea();
  // The caption, in UTF-8: the object's name.
  void SetCaption(std::string caption);
  void SetFocused(bool focused);
  // After a batch of drawing: the rows' changes and the caret's move are announced.
  void Update();

  // The accessible object's side, called from its ATK functions.
  void Attach(AtkObject* accessible);
  const ScreenText& text() const { return shown_; }
  bool focused() const { return focused_; }
  // The cell of an offset on the screen, in `coords`.
  AtkTextRectangle CharacterBox(int offset, AtkCoordType coords) const;
  // The offset of the character at a point, or -1 off the cells.
  int OffsetAt(int x, int y, AtkCoordType coords) const;

 private:
  // Where the drawing area's top left is in `coords`; false before it is on the screen.
  bool AreaOrigin(AtkCoordType coords, int& x, int& y) const;
  static void OnAreaDestroyed(GtkWidget* area, gpointer self);

  const ScreenRows& rows_;
  const CellPos& cursor_;
  const CellPos& origin_;
  const ViewSize& visible_;
  const CellMetrics& cell_;

  GtkWidget* area_ = nullptr;
  gulong destroy_handler_ = 0;
  AtkObject* accessible_ = nullptr;  // none until an assistive tool asks for it
  ScreenText shown_;                 // the text as last announced
  std::string caption_;
  bool focused_ = false;
};

// A scroll bar whose accessible object is named by what it moves: "rows" when vertical, "columns"
// when horizontal, in the user's language.
GtkWidget* NewScreenScrollBar(GtkOrientation orientation, GtkAdjustment* adjustment);

}  // namespace triliza
