// Reads the cells back from a picture of the window: every character of the code page is drawn
// in the window's font and cell size, and each cell of the picture takes the character whose
// drawing matches it best. Characters drawn alike (Latin A and Greek Alpha) read as the first of
// them, so what a cell is expected to hold is folded the same way before comparing.
//   read_cells read PICTURE.png COLUMNS ROWS CELL_WIDTH CELL_HEIGHT [SCALE]
//     prints "caret: ROW COLUMN" (or "caret: none"), then the rows read, trailing spaces removed
//   read_cells fold CELL_WIDTH CELL_HEIGHT [SCALE] < TEXT
//     prints the UTF-8 text with every character as it would read
//   read_cells cell
//     prints "CELL_WIDTH CELL_HEIGHT" of the window's font, where no window manager tells it
// All run on the window's display, for its font settings.
#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/desktop/cell_font.h"
#include "text/cp1253.h"

namespace {

using Ink = std::vector<float>;  // 0 for background, 1 for full text colour, row by row

struct Glyph {
  std::uint8_t byte;
  Ink ink;
};

std::vector<Glyph> DrawGlyphs(PangoContext* context, PangoFontDescription* font,
                              const triliza::CellMetrics& cell, int scale) {
  const int width = cell.width * scale;
  const int height = cell.height * scale;
  std::vector<Glyph> glyphs;
  for (int byte = 32; byte < 256; ++byte) {
    const auto code = static_cast<std::uint8_t>(byte);
    if (!triliza::Cp1253ToUnicode(code)) continue;
    triliza::ScreenRow row;
    row.fill(' ');
    row[0] = code;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
    cairo_t* cairo = cairo_create(surface);
    cairo_scale(cairo, scale, scale);
    PangoLayout* layout = triliza::NewRowLayout(context, font, cell, row);
    cairo_move_to(cairo, 0, cell.baseline);
    pango_cairo_show_layout_line(cairo, pango_layout_get_line_readonly(layout, 0));
    cairo_surface_flush(surface);
    Glyph glyph{code, Ink(static_cast<std::size_t>(width * height))};
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x)
        glyph.ink[static_cast<std::size_t>(y * width + x)] = data[y * stride + x] / 255.0f;
    }
    glyphs.push_back(std::move(glyph));
    g_object_unref(layout);
    cairo_destroy(cairo);
    cairo_surface_destroy(surface);
  }
  return glyphs;
}

float Score(const Ink& a, const Ink& b) {
  float sum = 0;
  for (std::size_t i = 0; i < a.size(); ++i)
    sum += (a[i] - b[i]) * (a[i] - b[i]);
  return sum;
}

// Each byte's drawing, and the first byte drawn the same.
struct Reader {
  triliza::CellMetrics cell;
  int scale = 1;
  std::vector<Glyph> glyphs;
  std::map<std::uint8_t, std::uint8_t> alike;

  Reader(int cell_width, int cell_height, int scale_factor) : scale(scale_factor) {
    // A widget's context has the screen's font options and resolution, as the window's has.
    PangoContext* context = gtk_widget_get_pango_context(gtk_drawing_area_new());
    PangoFontDescription* font = triliza::NewCellFont(0);
    cell = triliza::MeasureCells(context, font);
    cell.width = cell_width / scale;
    cell.height = cell_height / scale;
    cell.baseline = std::min(cell.baseline, cell.height);
    glyphs = DrawGlyphs(context, font, cell, scale);
    for (const Glyph& glyph : glyphs) {
      for (const Glyph& earlier : glyphs) {
        if (Score(glyph.ink, earlier.ink) < 0.5f) {
          alike[glyph.byte] = earlier.byte;
          break;
        }
      }
    }
  }

  std::string Shown(std::uint8_t byte) const {
    const auto found = alike.find(byte);
    const std::uint8_t shown = found == alike.end() ? byte : found->second;
    return triliza::CellText(&shown, 1);
  }
};

int Fold(const Reader& reader) {
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, stdin) != nullptr) {
    std::string line;
    for (const char* at = buffer; *at != '\0' && *at != '\n'; at = g_utf8_next_char(at)) {
      const auto byte = triliza::UnicodeToCp1253(g_utf8_get_char(at));
      line += byte ? reader.Shown(*byte) : "?";
    }
    std::printf("%s\n", line.c_str());
  }
  return 0;
}

int Read(const Reader& reader, const char* path, int columns, int rows) {
  GError* error = nullptr;
  GdkPixbuf* picture = gdk_pixbuf_new_from_file(path, &error);
  if (picture == nullptr) {
    std::fprintf(stderr, "read_cells: %s\n", error->message);
    return 2;
  }
  const triliza::CellMetrics& cell = reader.cell;
  const int scale = reader.scale;
  const int width = cell.width * scale;
  const int height = cell.height * scale;
  const int channels = gdk_pixbuf_get_n_channels(picture);
  const int stride = gdk_pixbuf_get_rowstride(picture);
  const guchar* pixels = gdk_pixbuf_get_pixels(picture);
  if (gdk_pixbuf_get_width(picture) < columns * width ||
      gdk_pixbuf_get_height(picture) < rows * height) {
    std::fprintf(stderr, "read_cells: the picture is smaller than %dx%d cells\n", columns, rows);
    return 2;
  }
  auto grey = [&](int x, int y) {
    const guchar* p = pixels + y * stride + x * channels;
    return (p[0] * 30 + p[1] * 59 + p[2] * 11) / 100;
  };
  // The background is the commonest shade; ink is the distance from it.
  std::map<int, int> shades;
  for (int y = 0; y < rows * height; ++y) {
    for (int x = 0; x < columns * width; ++x)
      ++shades[grey(x, y)];
  }
  const int background =
      std::max_element(shades.begin(), shades.end(), [](const auto& a, const auto& b) {
        return a.second < b.second;
      })->first;
  const float full = static_cast<float>(std::max(background, 255 - background));

  // The caret: one cell wide, 2 pixels high from the baseline. Each glyph is a candidate without
  // and with it, in that order; a cell takes the first candidate that matches it best.
  const int caret_top = std::min(cell.baseline, cell.height - 2) * scale;
  struct Candidate {
    const Glyph* glyph;
    bool with_caret;
    Ink ink;
  };
  std::vector<Candidate> candidates;
  for (const Glyph& glyph : reader.glyphs) {
    for (const bool with_caret : {false, true}) {
      Ink ink = glyph.ink;
      if (with_caret) {
        std::fill(ink.begin() + caret_top * width, ink.begin() + (caret_top + 2 * scale) * width,
                  1.0f);
      }
      candidates.push_back({&glyph, with_caret, std::move(ink)});
    }
  }
  // A cell drawn exactly as a candidate matches it with no difference at all, and nothing can
  // match better: such cells, nearly all of them, are found by their ink's bytes.
  auto bytes_of = [](const Ink& ink) {
    return std::string(reinterpret_cast<const char*>(ink.data()), ink.size() * sizeof(float));
  };
  std::unordered_map<std::string, const Candidate*> exact;
  for (const Candidate& candidate : candidates)
    exact.emplace(bytes_of(candidate.ink), &candidate);

  std::string caret = "none";
  std::vector<std::string> lines;
  for (int row = 0; row < rows; ++row) {
    std::string line;
    for (int column = 0; column < columns; ++column) {
      Ink ink(static_cast<std::size_t>(width * height));
      for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
          const int shade = grey(column * width + x, row * height + y);
          ink[static_cast<std::size_t>(y * width + x)] =
              static_cast<float>(std::abs(shade - background)) / full;
        }
      }
      const auto found = exact.find(bytes_of(ink));
      const Candidate* best = found == exact.end() ? nullptr : found->second;
      if (best == nullptr) {
        float best_score = 0;
        for (const Candidate& candidate : candidates) {
          const float score = Score(ink, candidate.ink);
          if (best == nullptr || score < best_score) {
            best = &candidate;
            best_score = score;
          }
        }
      }
      if (best->with_caret) caret = std::to_string(row) + " " + std::to_string(column);
      line += reader.Shown(best->glyph->byte);
    }
    while (!line.empty() && line.back() == ' ')
      line.pop_back();
    lines.push_back(line);
  }
  std::printf("caret: %s\n", caret.c_str());
  for (const std::string& line : lines)
    std::printf("%s\n", line.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  const int sizes = mode == "read" ? 5 : 2;
  const bool known =
      ((mode == "read" || mode == "fold") && argc >= sizes + 2) || (mode == "cell" && argc == 2);
  if (!known) {
    std::fprintf(stderr,
                 "usage: read_cells read PICTURE COLUMNS ROWS CELL_WIDTH CELL_HEIGHT "
                 "[SCALE] | fold CELL_WIDTH CELL_HEIGHT [SCALE] | cell\n");
    return 2;
  }
  if (!gtk_init_check(nullptr, nullptr)) {
    std::fprintf(stderr, "read_cells: no display\n");
    return 2;
  }
  if (mode == "cell") {
    PangoFontDescription* font = triliza::NewCellFont(0);
    const triliza::CellMetrics cell =
        triliza::MeasureCells(gtk_widget_get_pango_context(gtk_drawing_area_new()), font);
    pango_font_description_free(font);
    std::printf("%d %d\n", cell.width, cell.height);
    return 0;
  }
  const Reader reader(std::atoi(argv[sizes]), std::atoi(argv[sizes + 1]),
                      argc > sizes + 2 ? std::atoi(argv[sizes + 2]) : 1);
  if (mode == "fold") return Fold(reader);
  return Read(reader, argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
}
