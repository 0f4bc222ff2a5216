/*
 * Checks the cell arithmetic behind the window's frame: the text that names the visible part, the
 * title bar and the message box. Positions are zero-based, while the ranges shown to the user
 * count from one. A title bar ends with the close box, preceded by the hint and the position where
 * they fit, and the caption is cut to what is left.
 */
#include "platform/tty/window_layout.h"

#include <gtest/gtest.h>

namespace triliza {
namespace {

TEST(ViewPosition, NamesOnlyTheCutDimensions) {
  // A range runs from the origin plus one to the origin plus the size: row 14 with 11 rows gives
  // r15-25. A dimension is left out when the view covers all 80 columns or all 25 rows.
  EXPECT_EQ(ViewPosition({0, 0}, {80, 25}), U"");
  EXPECT_EQ(ViewPosition({14, 0}, {80, 11}), U"r15-25");
  EXPECT_EQ(ViewPosition({0, 40}, {40, 25}), U"c41-80");
  EXPECT_EQ(ViewPosition({3, 5}, {40, 11}), U"r4-14 c6-45");
}

TEST(TitleBar, CaptionLeftCloseBoxRight) {
  const auto bar = LayoutTitleBar(U"Title", 20, U"");
  EXPECT_EQ(bar.cells, U" Title           [X]");
  EXPECT_EQ(bar.close_box_column, 17);
  EXPECT_FALSE(bar.IsOnCloseBox(16));
  EXPECT_TRUE(bar.IsOnCloseBox(17));
  EXPECT_TRUE(bar.IsOnCloseBox(19));
  EXPECT_FALSE(bar.IsOnCloseBox(20));
}

TEST(TitleBar, LongCaptionGivesWayToPositionAndCloseBox) {
  const std::u32string caption = U"(Inactive ΚυματοΠλόκια - Eκτέλεση)";
  const auto bar = LayoutTitleBar(caption, 40, U"r15-25 c1-40");
  // The leading space, the 12-cell position, the 3-cell close box and the space before each take
  // 18 of the 40 cells, so the caption keeps 22.
  EXPECT_EQ(bar.cells, U" (Inactive ΚυματοΠλόκια r15-25 c1-40 [X]");
  EXPECT_EQ(bar.cells.size(), 40u);

  // Too narrow for the position: the caption keeps what room there is.
  EXPECT_EQ(LayoutTitleBar(caption, 12, U"r15-25 c1-40").cells, U" (Inacti [X]");
  // Too narrow for the close box.
  EXPECT_EQ(LayoutTitleBar(caption, 4, U"").cells, U" (In");
  EXPECT_EQ(LayoutTitleBar(caption, 4, U"").close_box_column, -1);
}

// An inactive window's bar says how to close it, shortened word by word as room runs out; the
// caption itself is not changed, only cut.
TEST(TitleBar, HintBeforeTheCloseBox) {
  const std::u32string caption = U"(Inactive ΚυματοΠλόκια - Eκτέλεση)";
  const struct {
    int width;
    std::u32string_view position;
    std::u32string_view cells;
  } cases[] = {
      {60, U"", U" (Inactive ΚυματοΠλόκια - Eκτέλεση)           F10 closes [X]"},
      {40, U"", U" (Inactive ΚυματοΠλόκια - F10 closes [X]"},
      {40, U"r15-25 c1-40", U" (Inactive Κ r15-25 c1-40 F10 closes [X]"},
      {24, U"", U" (Inactive Κυματ F10 [X]"},
      {20, U"", U" (Inactive Κ F10 [X]"},
      {14, U"", U" (Inactive [X]"},
  };
  // At width 24 the full hint would leave the caption 8 cells, so only F10 stays and the caption
  // gets 15; at 14 the hint goes entirely.
  for (const auto& c : cases) {
    const auto bar = LayoutTitleBar(caption, c.width, c.position, U"F10 closes");
    EXPECT_EQ(bar.cells, c.cells) << "width " << c.width;
    EXPECT_EQ(bar.close_box_column, c.width - 3);
  }
  // The caption's length matters as well as the width: this short one keeps the full hint at 22,
  // where the long one already loses a word of it at 24.
  EXPECT_EQ(LayoutTitleBar(U"Short", 22, U"", U"F10 closes").cells, U" Short  F10 closes [X]");
}

TEST(MessageBox, CentredWithItsLinesAndTheButton) {
  const auto box = LayoutMessageBox(U"Application Error", U"first line\r\nsecond", 80, 26);
  EXPECT_EQ(box.width, 23);  // the title with a space on each side is the widest
  EXPECT_EQ(box.height, 7);
  EXPECT_EQ(box.left, (80 - box.width) / 2);
  EXPECT_EQ(box.top, (26 - 7) / 2);
  EXPECT_EQ(box.title, U"Application Error");
  EXPECT_EQ(box.lines, (std::vector<std::u32string>{U"first line", U"second"}));
  EXPECT_EQ(box.first_line_row, box.top + 2);
  EXPECT_EQ(box.button_row, box.top + 5);
  EXPECT_TRUE(box.IsOnButton(box.button_row, box.button_column));
  EXPECT_TRUE(box.IsOnButton(box.button_row, box.button_column + 5));
  EXPECT_FALSE(box.IsOnButton(box.button_row, box.button_column + 6));
  EXPECT_FALSE(box.IsOnButton(box.button_row - 1, box.button_column));
}

TEST(MessageBox, LongLinesWrapAndShortAreasDropBlanksThenLines) {
  const std::u32string text = U"Exception EInOutError in module triliza at 00012345.\r\nInvalid.";
  const auto narrow = LayoutMessageBox(U"Application Error", text, 24, 12);
  // Four cells of the width are not for text, which leaves 20 for a line. "Exception EInOutError"
  // needs 21, so the first break comes after "Exception".
  EXPECT_EQ(narrow.width, 24);
  for (const auto& line : narrow.lines)
    EXPECT_LE(line.size(), 20u);
  EXPECT_EQ(narrow.lines,
            (std::vector<std::u32string>{U"Exception", U"EInOutError in", U"module triliza at",
                                         U"00012345.", U"Invalid."}));
  EXPECT_EQ(narrow.height, 10);
  // A word longer than the box is cut inside.
  EXPECT_EQ(LayoutMessageBox(U"T", U"abcdefghijkl", 10, 10).lines,
            (std::vector<std::u32string>{U"abcdef", U"ghijkl"}));

  // Three lines would need six rows even without the blanks, so the third is dropped and the
  // button sits directly under the second.
  const auto short_area = LayoutMessageBox(U"T", U"one\r\ntwo\r\nthree", 40, 5);
  EXPECT_EQ(short_area.height, 5);
  EXPECT_EQ(short_area.lines, (std::vector<std::u32string>{U"one", U"two"}));
  EXPECT_EQ(short_area.button_row, short_area.top + 3);
}

}  // namespace
}  // namespace triliza
