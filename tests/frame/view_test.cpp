/*
 * Checks which part of the 80 by 25 screen a smaller window shows. A View holds a size and an
 * origin, its top left cell; keys, MoveTo and Track move the origin, and Resize changes the size.
 * After each of them the window must still lie inside the screen, so at 40 by 12 the origin ends
 * at row 13, column 40.
 */
#include "frame/view.h"

#include <gtest/gtest.h>

namespace triliza {
namespace {

TEST(View, KeysMoveByTheirAmountAndStayOnTheScreen) {
  const struct {
    ViewKey key;
    bool control;
    CellPos from;
    CellPos expected;
  } cases[] = {
      {ViewKey::Right, false, {0, 0}, {0, 1}},     {ViewKey::Left, false, {0, 0}, {0, 0}},
      {ViewKey::Down, false, {0, 0}, {1, 0}},      {ViewKey::Up, false, {5, 0}, {4, 0}},
      {ViewKey::PageDown, false, {0, 0}, {12, 0}}, {ViewKey::PageDown, false, {12, 0}, {13, 0}},
      {ViewKey::PageUp, false, {13, 0}, {1, 0}},   {ViewKey::Right, true, {0, 0}, {0, 20}},
      {ViewKey::Right, true, {0, 30}, {0, 40}},    {ViewKey::Left, true, {0, 30}, {0, 10}},
      {ViewKey::End, false, {3, 0}, {3, 40}},      {ViewKey::Home, false, {3, 40}, {3, 0}},
      {ViewKey::End, true, {0, 7}, {13, 7}},       {ViewKey::Home, true, {13, 7}, {0, 7}},
      {ViewKey::PageRight, false, {0, 0}, {0, 40}}, {ViewKey::PageLeft, false, {0, 30}, {0, 0}},
      // Ctrl changes no other key.
      {ViewKey::Down, true, {0, 0}, {1, 0}},       {ViewKey::PageUp, true, {13, 0}, {1, 0}},
      // A notch of the wheel is three rows, or three columns sideways.
      {ViewKey::WheelDown, false, {0, 0}, {3, 0}}, {ViewKey::WheelUp, false, {2, 0}, {0, 0}},
      {ViewKey::WheelRight, false, {0, 0}, {0, 3}}, {ViewKey::WheelLeft, false, {0, 39}, {0, 36}},
  };
  for (const auto& c : cases) {
    View view;
    view.Resize({40, 12});
    // A new view starts at row 0, column 0, and tracking moves it no further than needed. The cell
    // 11 rows and 39 columns past `from` is the window's bottom right one, so the origin lands on
    // `from` exactly.
    view.Track({c.from.row + 11, c.from.column + 39});  // brings the origin to `from`
    view.Track(c.from);
    ASSERT_EQ(view.origin(), c.from);
    view.Apply(c.key, c.control);
    EXPECT_EQ(view.origin(), c.expected) << static_cast<int>(c.key) << " ctrl " << c.control;
  }
}

TEST(View, AnOriginAskedForIsHeldInsideTheScreen) {
  View view;
  view.Resize({40, 12});
  view.MoveTo({5, 17});
  EXPECT_EQ(view.origin(), (CellPos{5, 17}));
  view.MoveTo({30, 90});
  EXPECT_EQ(view.origin(), (CellPos{13, 40}));
  view.MoveTo({-3, -1});
  EXPECT_EQ(view.origin(), (CellPos{0, 0}));
}

TEST(View, TrackingMovesByTheLeastAmount) {
  View view;
  view.Resize({40, 12});
  view.Track({24, 79});
  EXPECT_EQ(view.origin(), (CellPos{13, 40}));
  view.Track({20, 50});  // already visible
  EXPECT_EQ(view.origin(), (CellPos{13, 40}));
  // Row 0 lies above the view and pulls it up, but column 45 is within columns 40 to 79, so the
  // column stays.
  view.Track({0, 45});
  EXPECT_EQ(view.origin(), (CellPos{0, 40}));
}

TEST(View, AWholeScreenNeverMovesAndResizingKeepsTheOriginValid) {
  View view;
  view.Apply(ViewKey::End, true);
  view.Track({24, 79});
  EXPECT_EQ(view.origin(), (CellPos{0, 0}));
  view.Resize({10, 5});
  // This puts the origin at row 20, column 70, which the larger size must bring back to 0, 0.
  view.Track({24, 79});
  view.Resize({200, 100});  // larger than the screen: held to 80 by 25
  EXPECT_EQ(view.size(), (ViewSize{80, 25}));
  EXPECT_EQ(view.origin(), (CellPos{0, 0}));
}

}  // namespace
}  // namespace triliza
