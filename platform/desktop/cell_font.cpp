/*
 * Turns the desktop's font setting into a Pango font, measures one cell from it, and lays rows out
 * on that grid. The three steps feed each other: NewCellFont gives the description that
 * MeasureCells and NewRowLayout take, and the metrics measured from it set the advance of every
 * glyph in a row. Bytes become UTF-8 in CellText for measuring and drawing alike, so both see the
 * same characters. No state is kept between calls.
 */
#include "platform/desktop/cell_font.h"

#include <algorithm>

#include "platform/screen_text.h"
#include "text/cp1253.h"

namespace triliza {

namespace {

constexpr const char* kFallbackFont = "Monospace 11";
constexpr const char* kGreekFamily = "DejaVu Sans Mono";

// GLib ends the process when settings are opened for a schema that is not installed or a missing
// key is read, so both are looked up first. An empty setting also leaves the fallback name.
std::string DesktopFontName() {
  GSettingsSchemaSource* source = g_settings_schema_source_get_default();
  GSettingsSchema* schema = source == nullptr ? nullptr
                                              : g_settings_schema_source_lookup(
                                                    source, "org.gnome.desktop.interface", TRUE);
  if (schema == nullptr) return kFallbackFont;
  std::string name = kFallbackFont;
  if (g_settings_schema_has_key(schema, "monospace-font-name")) {
    GSettings* settings = g_settings_new_full(schema, nullptr, nullptr);
    gchar* value = g_settings_get_string(settings, "monospace-font-name");
    if (value != nullptr && value[0] != '\0') name = value;
    g_free(value);
    g_object_unref(settings);
  }
  g_settings_schema_unref(schema);
  return name;
}

// Rounds up, so that a fraction of a pixel is not cut off: with PANGO_SCALE 1024, 8192 units give
// 8 pixels and 8193 give 9.
int PangoToPixels(int units) {
  return (units + PANGO_SCALE - 1) / PANGO_SCALE;
}

}  // namespace

// The caller owns the description and frees it with pango_font_description_free.
PangoFontDescription* NewCellFont(int points) {
  PangoFontDescription* font = pango_font_description_from_string(DesktopFontName().c_str());
  const char* family = pango_font_description_get_family(font);
  const std::string families =
      std::string(family != nullptr ? family : "Monospace") + "," + kGreekFamily;
  pango_font_description_set_family(font, families.c_str());
  if (points > 0) pango_font_description_set_size(font, points * PANGO_SCALE);
  // A font name without a size, such as "Monospace", leaves the size at 0.
  if (pango_font_description_get_size(font) <= 0) {
    pango_font_description_set_size(font, 11 * PANGO_SCALE);
  }
  return font;
}

std::string CellText(const std::uint8_t* bytes, std::size_t length) {
  std::string text;
  for (std::size_t i = 0; i < length; ++i) {
    // g_unichar_to_utf8 writes at most 6 bytes and no terminator; its result is the length to
    // append.
    char utf8[6];
    text.append(utf8, static_cast<std::size_t>(g_unichar_to_utf8(CellCharacter(bytes[i]), utf8)));
  }
  return text;
}

CellMetrics MeasureCells(PangoContext* context, const PangoFontDescription* font) {
  // Every character the code page can show, in one line: the widest glyph sets the cell.
  std::uint8_t all[224];
  std::size_t count = 0;
  // An int counter, since a std::uint8_t would wrap to 0 before reaching 256. Bytes 32 to 255 are
  // at most 224, the size of the array.
  for (int byte = 32; byte < 256; ++byte) {
    if (Cp1253ToUnicode(static_cast<std::uint8_t>(byte)))
      all[count++] = static_cast<std::uint8_t>(byte);
  }
  const std::string text = CellText(all, count);
  PangoLayout* layout = pango_layout_new(context);
  pango_layout_set_font_description(layout, font);
  pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
  // A character that none of our monospace fonts has comes from the system's fallback, often a
  // proportional font: it does not widen every cell.
  int widest = 0;
  int widest_monospace = 0;
  for (GSList* run = pango_layout_get_line(layout, 0)->runs; run != nullptr; run = run->next) {
    const auto* item = static_cast<PangoGlyphItem*>(run->data);
    PangoFontFace* face = pango_font_get_face(item->item->analysis.font);
    const bool monospace =
        face != nullptr && pango_font_family_is_monospace(pango_font_face_get_family(face));
    for (int i = 0; i < item->glyphs->num_glyphs; ++i) {
      const int width = item->glyphs->glyphs[i].geometry.width;
      widest = std::max(widest, width);
      if (monospace) widest_monospace = std::max(widest_monospace, width);
    }
  }
  // Without any monospace run, the widest glyph of all stands.
  if (widest_monospace > 0) widest = widest_monospace;
  PangoRectangle line;
  pango_layout_get_extents(layout, nullptr, &line);
  CellMetrics metrics;
  metrics.width = std::max(1, PangoToPixels(widest));
  metrics.height = std::max(1, PangoToPixels(line.height));
  // Needs the height set above: being at least 1, it keeps the clamp's bounds in order.
  metrics.baseline =
      std::clamp(PangoToPixels(pango_layout_get_baseline(layout)), 1, metrics.height);
  g_object_unref(layout);
  return metrics;
}

// The caller owns the layout. The new positions live in its computed line, so setting its text or
// font again would lose them.
PangoLayout* NewRowLayout(PangoContext* context, const PangoFontDescription* font,
                          const CellMetrics& metrics, const ScreenRow& cells) {
  const std::string text = CellText(cells.data(), cells.size());
  PangoLayout* layout = pango_layout_new(context);
  pango_layout_set_font_description(layout, font);
  pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
  // Each character is one glyph here (the code page has no combining marks); it is centred in its
  // cell, whatever width its font gave it.
  const int cell = metrics.width * PANGO_SCALE;
  for (GSList* run = pango_layout_get_line(layout, 0)->runs; run != nullptr; run = run->next) {
    PangoGlyphString* glyphs = static_cast<PangoGlyphItem*>(run->data)->glyphs;
    for (int i = 0; i < glyphs->num_glyphs; ++i) {
      PangoGlyphGeometry& geometry = glyphs->glyphs[i].geometry;
      // The offset is taken before the width is overwritten. In a cell of 10240 units, a glyph of
      // 8192 moves right by 1024; one of 12288 moves left by 1024 and overhangs both sides
      // equally.
      geometry.x_offset += (cell - geometry.width) / 2;
      geometry.width = cell;
    }
  }
  return layout;
}

}  // namespace triliza
