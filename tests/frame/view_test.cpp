#include "frame/view.h"

#include <gtest/gtest.h>

namespace triliza {
namespace {

TEST(View, KeysMoveByTheirAmountAndStayOnTheScreen) {
  const struct {
    ViewKey key;
    CellPos from;
    CellPos expected;
  } cases[] = {
      {ViewKey::Right, {0, 0}, {0, 1}},       {ViewKey::Left, {0, 0}, {0, 0}},
      {ViewKey::Down, {0, 0}, {1, 0}},        {ViewKey::Up, {5, 0}, {4, 0}},
      {ViewKey::PageDown, {0, 0}, {12, 0}},   {ViewKey::PageDown, {12, 0}, {13, 0}},
      {ViewKey::PageUp, {13, 0}, {1, 0}},     {ViewKey::CtrlRight, {0, 0}, {0, 20}},
      {ViewKey::CtrlRight, {0, 30}, {0, 40}}, {ViewKey::CtrlLeft, {0, 30}, {0, 10}},
      {ViewKey::End, {3, 0}, {3, 40}},        {ViewKey::Home, {3, 40}, {3, 0}},
      {ViewKey::CtrlEnd, {0, 7}, {13, 7}},    {ViewKey::CtrlHome, {13, 7}, {0, 7}},
      {ViewKey::PageRight, {0, 0}, {0, 40}},  {ViewKey::PageLeft, {0, 30}, {0, 0}},
  };
  for (const auto& c : cases) {
    View view;
    view.Resize({40, 12});
    view.Track({c.from.row + 11, c.from.column + 39});  // brings the origin to `from`
    view.Track(c.from);
    ASSERT_EQ(view.origin(), c.from);
    view.Apply(c.key);
    EXPECT_EQ(view.origin(), c.expected) << static_cast<int>(c.key);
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
  view.Track({0, 45});
  EXPECT_EQ(view.origin(), (CellPos{0, 40}));
}

TEST(View, AWholeScreenNeverMovesAndResizingKeepsTheOriginValid) {
  View view;
  view.Apply(ViewKey::CtrlEnd);
  view.Track({24, 79});
  EXPECT_EQ(view.origin(), (CellPos{0, 0}));
  view.Resize({10, 5});
  view.Track({24, 79});
  view.Resize({200, 100});  // larger than the screen: held to 80 by 25
  EXPECT_EQ(view.size(), (ViewSize{80, 25}));
  EXPECT_EQ(view.origin(), (CellPos{0, 0}));
}

}  // namespace
}  // namespace triliza
