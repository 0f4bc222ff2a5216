/*
 * Serves the terminal's screen as text to assistive tools and gives the scroll bars a spoken name.
 * A tool's ATK call enters one of the free functions below, which goes from the accessible object
 * to its widget, through the widget's owner field to the ScreenAccessible, and so to the text last
 * announced. The other way, Update compares the display's rows with that text and emits the
 * differences as signals, once Attach has been given an object. The owner link is cut from
 * whichever side goes first, by the destroy handler or by the destructor.
 */
#include "platform/desktop/desktop_accessible.h"

#include <gtk/gtk-a11y.h>

#include <algorithm>
#include <utility>

#include "text/cp1253.h"
#include "text/messages.h"

namespace triliza {
namespace {

std::string Utf8(std::u32string_view text) {
  std::string utf8;
  for (const char32_t character : text)
    AppendUtf8(utf8, character);
  return utf8;
}

// A translation, which comes in the locale's character set, as the UTF-8 that ATK takes.
std::string AccessibleName(const char* translated) {
  // The conversion gives null when the bytes are not valid in the locale's character set, and the
  // name is then the bytes as they came. g_free accepts null, so both cases share it.
  gchar* utf8 = g_locale_to_utf8(translated, -1, nullptr, nullptr, nullptr);
  std::string name = utf8 != nullptr ? utf8 : translated;
  g_free(utf8);
  return name;
}

// A new UTF-8 string, for the caller to g_free, of the characters from `start` up to but not
// including `end`. A negative `end` means the end of the text, and other offsets are clamped, so
// substr never gets a start beyond the text. In a text of 100 characters, 95 to 200 gives the last
// 5, and 50 to 20 gives an empty string because `end` is raised to `start`.
gchar* NewText(const ScreenText& text, int start, int end) {
  start = std::clamp(start, 0, text.length());
  end = end < 0 ? text.length() : std::clamp(end, start, text.length());
  return g_strdup(Utf8(std::u32string_view(text.text())
                           .substr(static_cast<std::size_t>(start),
                                   static_cast<std::size_t>(end - start)))
                      .c_str());
}

// The GObject types: the drawing area, its accessible object and the named scroll bar. Their
// instances start zeroed: no owner, not named.
struct TrilizaScreenArea {
  // The parent has to be the first member: GObject treats a pointer to the instance as a pointer
  // to its parent.
  GtkDrawingArea parent;
  // Borrowed. NewScreenArea sets it, and it is null again once either the area is destroyed or the
  // ScreenAccessible is gone.
  ScreenAccessible* owner;
};
struct TrilizaScreenAreaClass {
  GtkDrawingAreaClass parent_class;
};

struct TrilizaScreenAccessible {
  GtkWidgetAccessible parent;
};
struct TrilizaScreenAccessibleClass {
  GtkWidgetAccessibleClass parent_class;
};

struct TrilizaScrollBar {
  GtkScrollbar parent;
  gboolean named;
};
struct TrilizaScrollBarClass {
  GtkScrollbarClass parent_class;
};

// Each type's parent class, for chaining up.
gpointer accessible_parent = nullptr;
// Like accessible_parent, filled in by class init, which GObject runs before the first instance
// exists, so the overrides use it without a check.
gpointer bar_parent = nullptr;

// A type registered once, on its first use. (GLib's type macros cast their functions in C's
// style, which the project's warnings refuse.)
GType RegisterType(GType parent, const char* name, std::size_t class_size,
                   GClassInitFunc class_init, std::size_t instance_size) {
  // g_intern_static_string keeps the pointer and makes no copy, so `name` has to be a string that
  // is never freed, such as a literal.
  return g_type_register_static_simple(parent, g_intern_static_string(name),
                                       static_cast<guint>(class_size), class_init,
                                       static_cast<guint>(instance_size), nullptr, GTypeFlags{});
}

// The screen behind an accessible object: none once its drawing area is gone.
ScreenAccessible* OwnerOf(gpointer accessible) {
  GtkWidget* area = gtk_accessible_get_widget(GTK_ACCESSIBLE(accessible));
  if (area == nullptr) return nullptr;
  // The cast holds because this accessible type is set on the screen area's class alone. The owner
  // may be null too, so callers have to check the result in either case.
  return reinterpret_cast<TrilizaScreenArea*>(area)->owner;
}

// The parent goes first, so that its own set-up is complete before Attach takes the text and sets
// the name.
void ScreenAccessibleInitialize(AtkObject* accessible, gpointer area) {
  ATK_OBJECT_CLASS(accessible_parent)->initialize(accessible, area);
  if (ScreenAccessible* owner = reinterpret_cast<TrilizaScreenArea*>(area)->owner)
    owner->Attach(accessible);
}

AtkStateSet* ScreenAccessibleStates(AtkObject* accessible) {
  // The parent's set comes with a reference that passes on to the caller, so it is extended in
  // place and not released here.
  AtkStateSet* states = ATK_OBJECT_CLASS(accessible_parent)->ref_state_set(accessible);
  const ScreenAccessible* owner = OwnerOf(accessible);
  if (owner == nullptr) return states;
  // The keys go to the window and so, as far as the player can tell, to the screen.
  atk_state_set_add_state(states, ATK_STATE_FOCUSABLE);
  atk_state_set_add_state(states, ATK_STATE_MULTI_LINE);
  if (owner->focused()) atk_state_set_add_state(states, ATK_STATE_FOCUSED);
  return states;
}

void ScreenAccessibleClassInit(gpointer accessible_class, gpointer) {
  accessible_parent = g_type_class_peek_parent(accessible_class);
  AtkObjectClass* object_class = ATK_OBJECT_CLASS(accessible_class);
  object_class->initialize = ScreenAccessibleInitialize;
  object_class->ref_state_set = ScreenAccessibleStates;
}

void TextInit(gpointer iface, gpointer);

GType ScreenAccessibleType() {
  // The static's initializer runs on the first call only, as GObject refuses a second type of the
  // same name. The text interface is added in the same step, before an instance of the type can
  // exist.
  static const GType type = [] {
    const GType registered = RegisterType(
        GTK_TYPE_WIDGET_ACCESSIBLE, "TrilizaScreenAccessible", sizeof(TrilizaScreenAccessibleClass),
        ScreenAccessibleClassInit, sizeof(TrilizaScreenAccessible));
    const GInterfaceInfo text{TextInit, nullptr, nullptr};
    g_type_add_interface_static(registered, ATK_TYPE_TEXT, &text);
    return registered;
  }();
  return type;
}

void ScreenAreaClassInit(gpointer area_class, gpointer) {
  GtkWidgetClass* widget_class = GTK_WIDGET_CLASS(area_class);
  gtk_widget_class_set_accessible_type(widget_class, ScreenAccessibleType());
  gtk_widget_class_set_accessible_role(widget_class, ATK_ROLE_TERMINAL);
}

GType ScreenAreaType() {
  static const GType type =
      RegisterType(GTK_TYPE_DRAWING_AREA, "TrilizaScreenArea", sizeof(TrilizaScreenAreaClass),
                   ScreenAreaClassInit, sizeof(TrilizaScreenArea));
  return type;
}

// AtkText over the screen's text. Offsets count characters, one a cell.

const ScreenText* TextOf(AtkText* text) {
  // The text as of the last Attach or Update, not the display's rows of this moment, so what a
  // tool reads agrees with the changes it was told of. With the owner gone this is null, and
  // callers answer as for an empty text.
  const ScreenAccessible* owner = OwnerOf(text);
  return owner != nullptr ? &owner->text() : nullptr;
}

gchar* GetText(AtkText* text, gint start, gint end) {
  const ScreenText* screen = TextOf(text);
  // The caller frees the result, so the empty answer has to be allocated as well.
  return screen != nullptr ? NewText(*screen, start, end) : g_strdup("");
}

gint GetCharacterCount(AtkText* text) {
  const ScreenText* screen = TextOf(text);
  return screen != nullptr ? screen->length() : 0;
}

gunichar GetCharacterAt(AtkText* text, gint offset) {
  const ScreenText* screen = TextOf(text);
  // An offset equal to the length is refused too: it is the place after the last character.
  if (screen == nullptr || offset < 0 || offset >= screen->length()) return 0;
  return screen->text()[static_cast<std::size_t>(offset)];
}

gint GetCaretOffset(AtkText* text) {
  const ScreenText* screen = TextOf(text);
  return screen != nullptr ? screen->caret() : 0;
}

using Unit = ScreenText::Unit;
using Range = ScreenText::Range;

// Sentences and paragraphs have no meaning on a screen of cells: they are its lines.
Unit UnitOf(AtkTextBoundary boundary) {
  switch (boundary) {
    case ATK_TEXT_BOUNDARY_CHAR:
      return Unit::Character;
    case ATK_TEXT_BOUNDARY_WORD_START:
      return Unit::WordStart;
    case ATK_TEXT_BOUNDARY_WORD_END:
      return Unit::WordEnd;
    case ATK_TEXT_BOUNDARY_LINE_END:
    case ATK_TEXT_BOUNDARY_SENTENCE_END:
      return Unit::LineEnd;
    case ATK_TEXT_BOUNDARY_LINE_START:
    case ATK_TEXT_BOUNDARY_SENTENCE_START:
      break;
  }
  return Unit::LineStart;
}

// The same units as the _START boundaries above: a word becomes WordStart, and the three larger
// ones are lines.
Unit UnitOf(AtkTextGranularity granularity) {
  switch (granularity) {
    case ATK_TEXT_GRANULARITY_CHAR:
      return Unit::Character;
    case ATK_TEXT_GRANULARITY_WORD:
      return Unit::WordStart;
    case ATK_TEXT_GRANULARITY_SENTENCE:
    case ATK_TEXT_GRANULARITY_LINE:
    case ATK_TEXT_GRANULARITY_PARAGRAPH:
      break;
  }
  return Unit::LineStart;
}

// The range of `unit` around `offset`, `step` ranges on (-1 the one before, 1 the one after).
gchar* TextAround(AtkText* text, gint offset, Unit unit, int step, gint* start, gint* end) {
  const ScreenText* screen = TextOf(text);
  *start = *end = 0;
  if (screen == nullptr) return g_strdup("");
  Range range = screen->Around(offset, unit);
  // Only the sign of `step` counts. Ranges leave out their end, so around a range of 10 to 20 the
  // character at 9 belongs to the range before and the one at 20 to the range after. A range that
  // starts at 0 has none before it.
  if (step < 0) range = range.start > 0 ? screen->Around(range.start - 1, unit) : Range{};
  if (step > 0) {
    // After the last range comes an empty one at the end of the text, with both offsets equal to
    // the length.
    range = range.end < screen->length() ? screen->Around(range.end, unit)
                                         : Range{screen->length(), screen->length()};
  }
  *start = range.start;
  *end = range.end;
  return NewText(*screen, range.start, range.end);
}

gchar* GetStringAt(AtkText* text, gint offset, AtkTextGranularity granularity, gint* start,
                   gint* end) {
  return TextAround(text, offset, UnitOf(granularity), 0, start, end);
}

gchar* GetTextAt(AtkText* text, gint offset, AtkTextBoundary boundary, gint* start, gint* end) {
  return TextAround(text, offset, UnitOf(boundary), 0, start, end);
}

gchar* GetTextBefore(AtkText* text, gint offset, AtkTextBoundary boundary, gint* start,
                     gint* end) {
  return TextAround(text, offset, UnitOf(boundary), -1, start, end);
}

gchar* GetTextAfter(AtkText* text, gint offset, AtkTextBoundary boundary, gint* start,
                    gint* end) {
  return TextAround(text, offset, UnitOf(boundary), 1, start, end);
}

void GetCharacterExtents(AtkText* text, gint offset, gint* x, gint* y, gint* width, gint* height,
                         AtkCoordType coords) {
  const ScreenAccessible* owner = OwnerOf(text);
  // The box without an owner is the one that CharacterBox gives when the area has no position.
  const AtkTextRectangle box =
      owner != nullptr ? owner->CharacterBox(offset, coords) : AtkTextRectangle{-1, -1, 0, 0};
  *x = box.x;
  *y = box.y;
  *width = box.width;
  *height = box.height;
}

gint GetOffsetAtPoint(AtkText* text, gint x, gint y, AtkCoordType coords) {
  const ScreenAccessible* owner = OwnerOf(text);
  return owner != nullptr ? owner->OffsetAt(x, y, coords) : -1;
}

// The screen has no selection, and its cursor is the program's to move.
gint GetSelectionCount(AtkText*) {
  return 0;
}

// Entries not set here, such as those that set the caret or add a selection, make ATK's own
// functions report that the request was not carried out.
void TextInit(gpointer text_iface, gpointer) {
  auto* iface = static_cast<AtkTextIface*>(text_iface);
  iface->get_text = GetText;
  iface->get_character_count = GetCharacterCount;
  iface->get_character_at_offset = GetCharacterAt;
  iface->get_caret_offset = GetCaretOffset;
  iface->get_string_at_offset = GetStringAt;
  iface->get_text_at_offset = GetTextAt;
  iface->get_text_before_offset = GetTextBefore;
  iface->get_text_after_offset = GetTextAfter;
  iface->get_character_extents = GetCharacterExtents;
  iface->get_offset_at_point = GetOffsetAtPoint;
  iface->get_n_selections = GetSelectionCount;
}

// The scroll bar names its accessible object when GTK first makes it.

AtkObject* ScrollBarAccessible(GtkWidget* widget) {
  AtkObject* accessible = GTK_WIDGET_CLASS(bar_parent)->get_accessible(widget);
  auto* bar = reinterpret_cast<TrilizaScrollBar*>(widget);
  // GTK calls this at each request for the object, but the name is translated and set only at the
  // first.
  if (accessible != nullptr && !bar->named) {
    bar->named = TRUE;
    const bool rows =
        gtk_orientable_get_orientation(GTK_ORIENTABLE(widget)) == GTK_ORIENTATION_VERTICAL;
    atk_object_set_name(accessible, AccessibleName(rows ? Translate("rows")
                                                                 : Translate("columns"))
                                        .c_str());
  }
  return accessible;
}

void ScrollBarClassInit(gpointer bar_class, gpointer) {
  bar_parent = g_type_class_peek_parent(bar_class);
  GTK_WIDGET_CLASS(bar_class)->get_accessible = ScrollBarAccessible;
}

GType ScrollBarType() {
  static const GType type =
      RegisterType(GTK_TYPE_SCROLLBAR, "TrilizaScrollBar", sizeof(TrilizaScrollBarClass),
                   ScrollBarClassInit, sizeof(TrilizaScrollBar));
  return type;
}

}  // namespace

// A widget that outlives this object must not keep a handler that carries `this`, nor an owner
// that the ATK functions would follow. With area_ null there is nothing to undo: no area was made,
// or OnAreaDestroyed has already cut both links.
ScreenAccessible::~ScreenAccessible() {
  if (area_ == nullptr) return;
  g_signal_handler_disconnect(area_, destroy_handler_);
  reinterpret_cast<TrilizaScreenArea*>(area_)->owner = nullptr;
}

// The widget comes back with a floating reference, which the container it is put in takes over;
// area_ only borrows it. The owner is set before the widget is handed out, because the accessible
// object calls Attach only if it finds one.
GtkWidget* ScreenAccessible::NewScreenArea() {
  area_ = GTK_WIDGET(g_object_new(ScreenAreaType(), nullptr));
  reinterpret_cast<TrilizaScreenArea*>(area_)->owner = this;
  destroy_handler_ = g_signal_connect(area_, "destroy", G_CALLBACK(OnAreaDestroyed), this);
  return area_;
}

// Others may still hold references to the widget or its accessible object after "destroy", so the
// links are cut here and not when the memory is freed. GTK can emit the signal more than once;
// disconnecting keeps a later one from reaching `self`.
void ScreenAccessible::OnAreaDestroyed(GtkWidget* area, gpointer self) {
  auto& screen = *static_cast<ScreenAccessible*>(self);
  reinterpret_cast<TrilizaScreenArea*>(area)->owner = nullptr;
  g_signal_handler_disconnect(area, screen.destroy_handler_);
  screen.area_ = nullptr;
  screen.accessible_ = nullptr;
}

void ScreenAccessible::Attach(AtkObject* accessible) {
  accessible_ = accessible;
  // Starting from the rows of this moment, the first Update announces only what has changed since
  // the object was made.
  shown_ = ScreenText(rows_, cursor_);
  atk_object_set_name(accessible_, caption_.c_str());
}

void ScreenAccessible::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  // Without an object the caption is only kept, and Attach uses it later.
  if (accessible_ != nullptr) atk_object_set_name(accessible_, caption_.c_str());
}

void ScreenAccessible::SetFocused(bool focused) {
  if (focused == focused_) return;
  // Stored before the notification, so that a listener asking for the states during it already
  // gets the new one.
  focused_ = focused;
  if (accessible_ != nullptr) atk_object_notify_state_change(accessible_, ATK_STATE_FOCUSED, focused);
}

void ScreenAccessible::Update() {
  if (accessible_ == nullptr) return;
  ScreenText now(rows_, cursor_);
  // Both are read before shown_ is replaced, for the comparison at the end.
  const int caret_before = shown_.caret();
  const CellPos cursor_before = shown_.cursor();
  const std::vector<TextChange> changes = RowChanges(shown_, now);
  // Replaced before a signal goes out: a listener that reads the text or the caret from its
  // handler gets the new screen.
  shown_ = std::move(now);
  for (const TextChange& change : changes) {
    const std::string text = Utf8(change.text);
    // The length counts characters, as the offset does, and so comes from change.text and not from
    // its UTF-8 form: two Greek letters are 2 here, though they take 4 bytes.
    g_signal_emit_by_name(accessible_,
                          change.kind == TextChange::Kind::Delete ? "text-remove" : "text-insert",
                          change.offset, static_cast<gint>(change.text.size()), text.c_str());
  }
  // Comes after the text changes, so the offset refers to the text that they lead to. The cursor
  // cell is compared too, so a move that leaves the offset as it was is still announced.
  if (shown_.caret() != caret_before || shown_.cursor() != cursor_before)
    g_signal_emit_by_name(accessible_, "text-caret-moved", shown_.caret());
}

bool ScreenAccessible::AreaOrigin(AtkCoordType coords, int& x, int& y) const {
  // An unrealized area has no GdkWindow to ask. On false, callers must not use `x` and `y`.
  if (area_ == nullptr || !gtk_widget_get_realized(area_)) return false;
  if (coords == ATK_XY_PARENT) {
    GtkWidget* parent = gtk_widget_get_parent(area_);
    return parent != nullptr && gtk_widget_translate_coordinates(area_, parent, 0, 0, &x, &y);
  }
  GdkWindow* window = gtk_widget_get_window(area_);
  gdk_window_get_origin(window, &x, &y);
  // The origin so far is counted from the root window. For window coordinates the toplevel's own
  // origin is taken off: an area at 130, 90 in a toplevel at 100, 50 gives 30, 40.
  if (coords == ATK_XY_WINDOW) {
    int left = 0;
    int top = 0;
    gdk_window_get_origin(gdk_window_get_toplevel(window), &left, &top);
    x -= left;
    y -= top;
  }
  return true;
}

AtkTextRectangle ScreenAccessible::CharacterBox(int offset, AtkCoordType coords) const {
  int x = 0;
  int y = 0;
  if (!AreaOrigin(coords, x, y)) return {-1, -1, 0, 0};
  const CellPos cell = shown_.CellOf(offset);
  const CellPos origin = ClampOrigin(origin_, visible_);
  // With the area at 10, 20, cells of 8 by 16 and the view starting at row 2, column 0, the cell
  // at row 5, column 3 is at 10 + 3 * 8 = 34 and 20 + 3 * 16 = 68. A cell scrolled out of view is
  // not refused; its box lies outside the view.
  return {x + (cell.column - origin.column) * cell_.width, y + (cell.row - origin.row) * cell_.height,
          cell_.width, cell_.height};
}

int ScreenAccessible::OffsetAt(int x, int y, AtkCoordType coords) const {
  int left = 0;
  int top = 0;
  // Points left of or above the area are refused before the division, which rounds toward zero: 3
  // pixels to the left would otherwise count as the view's first column.
  if (!AreaOrigin(coords, left, top) || x < left || y < top) return -1;
  const CellPos origin = ClampOrigin(origin_, visible_);
  const int column = origin.column + (x - left) / cell_.width;
  const int row = origin.row + (y - top) / cell_.height;
  // The limit is the visible cells, not the area's edge, so a margin beyond the last cell gives -1
  // as well.
  if (column >= origin.column + visible_.columns || row >= origin.row + visible_.rows) return -1;
  return shown_.OffsetOf({row, column});
}

// Made through g_object_new because gtk_scrollbar_new would give GTK's own type, without the
// override that names it. The reference is floating, for the container to take.
GtkWidget* NewScreenScrollBar(GtkOrientation orientation, GtkAdjustment* adjustment) {
  return GTK_WIDGET(
      g_object_new(ScrollBarType(), "orientation", orientation, "adjustment", adjustment, nullptr));
}

}  // namespace triliza
