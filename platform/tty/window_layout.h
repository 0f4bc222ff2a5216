// Where the parts of the window go on a text terminal: the title bar with its caption, its view
// position and its close box, and the message box with its OK button. Plain functions of sizes
// and texts, so that they are tested without a terminal.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "frame/display.h"

namespace triliza {

// Windows-1253 text as code points; an unassigned byte becomes U+FFFD.
std::u32string FromCp1253(std::string_view text);

// Where the view stands when it shows less than the screen, counted from 1: "r1-11 c1-40"
// (only the parts that are cut); empty when the whole screen shows.
std::u32string ViewPosition(CellPos origin, ViewSize view);

struct TitleBar {
  static constexpr std::u32string_view kCloseBox = U"[X]";
  std::u32string cells;       // exactly the bar's width
  int close_box_column = -1;  // where kCloseBox starts, or -1 when there is no room for it

  bool IsOnCloseBox(int column) const {
    return close_box_column >= 0 && column >= close_box_column &&
           column < close_box_column + static_cast<int>(kCloseBox.size());
  }
};

// The bar `width` columns wide: the caption from the left, cut when space runs out, then the
// view position, the hint and the close box at the right end. The hint loses words from its end
// rather than leave the caption fewer than kCaptionKept cells; the position goes before the
// caption is cut below a few cells.
inline constexpr int kCaptionKept = 10;
TitleBar LayoutTitleBar(std::u32string_view caption, int width, std::u32string_view position,
                        std::u32string_view hint = {});

struct MessageBoxLayout {
  static constexpr std::u32string_view kButton = U"[ OK ]";
  int top = 0;
  int left = 0;
  int height = 0;
  int width = 0;
  std::u32string title;               // cut to the frame's width
  std::vector<std::u32string> lines;  // the text, wrapped to the inside of the frame
  int first_line_row = 0;
  int button_row = 0;
  int button_column = 0;

  bool IsOnButton(int row, int column) const {
    return row == button_row && column >= button_column &&
           column < button_column + static_cast<int>(kButton.size());
  }
};

// A framed box centred on an area of `columns` by `rows` cells: the title in the top edge, the
// text's lines (separated by CR LF), and the OK button under them. When space is short, the blank
// rows go first, then the text's last lines; the button always stays.
MessageBoxLayout LayoutMessageBox(std::u32string_view title, std::u32string_view text, int columns,
                                  int rows);

}  // namespace triliza
