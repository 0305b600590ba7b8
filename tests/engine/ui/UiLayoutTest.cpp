// Rectangles, anchors, canvas scaling and row/column layouts.
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "UiFixture.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutGroup.h"

namespace {

using eng::ui::UiRect;

// Compares both axes within a hundredth of a unit, leaving room for rounding in the transforms;
// the text names the failing point.
void ExpectNear(glm::vec2 a, glm::vec2 b, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, 0.01f) << what;
  EXPECT_NEAR(a.y, b.y, 0.01f) << what;
}

struct AnchorCase {
  const char* name;
  // Size is added to the span between the anchors: with equal anchors it is the plain size, with
  // stretched ones a negative value leaves margins.
  glm::vec2 anchorMin, anchorMax, pivot, pos, size;
  glm::vec2 expectMin, expectMax;  // screen corners
};

class Anchors : public UiFixture, public ::testing::WithParamInterface<AnchorCase> {};

TEST_P(Anchors, PlaceTheRectangleInItsParent) {
  const AnchorCase& c = GetParam();
  auto& canvas = Overlay("Canvas");
  // A 300 x 200 parent with its bottom-left corner at (100, 100).
  UiRect& parent = Rect("Parent", canvas.GetObject(), {100, 100}, {300, 200});
  // With the pivot at the bottom left, the position is that corner rather than the middle of the
  // parent.
  parent.m_Pivot = {0, 0};
  UiRect& r = Rect("Child", parent.GetObject(), c.pos, c.size);
  r.m_AnchorMin = c.anchorMin;
  r.m_AnchorMax = c.anchorMax;
  r.m_Pivot = c.pivot;
  canvas.UpdateLayout();
  // Corner 0 is the bottom left and corner 2 the top right; the column test also reads corner 1 as
  // a top corner.
  auto corners = r.WorldCorners();
  ExpectNear(glm::vec2(corners[0]), c.expectMin, "bottom left");
  ExpectNear(glm::vec2(corners[2]), c.expectMax, "top right");
}

// The parent spans (100, 100) to (400, 300). TopRightPivotCorner puts its own top right at (400 -
// 10, 300 - 10) = (390, 290), and taking off 50 x 20 gives (340, 270). StretchWithMargins is 300 -
// 20 = 280 wide and 200 - 40 = 160 high around the centre (250, 200), so it runs from (110, 120)
// to (390, 280).
INSTANTIATE_TEST_SUITE_P(
    Cases, Anchors,
    ::testing::Values(AnchorCase{"Centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 20}, {225, 190}, {275, 210}},
                      AnchorCase{"TopRightPivotCorner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 20}, {340, 270}, {390, 290}},
                      AnchorCase{"StretchWithMargins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {110, 120}, {390, 280}},
                      AnchorCase{"StretchWidthOnly", {0, 1}, {1, 1}, {0.5f, 1}, {0, -5}, {0, 30}, {100, 265}, {400, 295}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiFixture, OverlayScaleFollowsTheScreen) {
  struct Case {
    glm::ivec2 screen;
    float match;
    float scale;
  };
  // Scale 1 belongs to a 540 x 960 screen. At 1080 x 960 the width ratio is 2 and the height ratio
  // 1: match 0 takes the width, match 1 the height, and 0.5 blends them as powers, 2^0.5 * 1^0.5 =
  // 1.414, not the plain average 1.5.
  for (Case c : {Case{{540, 960}, 0.5f, 1.f}, Case{{1080, 1920}, 0.f, 2.f}, Case{{1080, 960}, 0.f, 2.f},
                 Case{{1080, 960}, 1.f, 1.f}, Case{{1080, 960}, 0.5f, std::sqrt(2.f)}}) {
    eng::RenderSettings::Of(world).SetScreenSize(c.screen);
    auto& canvas = Overlay("Canvas" + std::to_string(c.screen.x));
    canvas.m_MatchWidthOrHeight = c.match;
    canvas.UpdateLayout();
    EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-4f);
    EXPECT_NEAR(canvas.GetTransform().LocalScale().x, c.scale, 1e-4f) << "readable as the x scale";
    // The canvas covers the screen: its top-right corner is the screen's.
    auto corners = canvas.GetObject().GetComponent<UiRect>()->WorldCorners();
    ExpectNear(glm::vec2(corners[2]), glm::vec2(c.screen), "canvas corner");
  }
}

TEST_F(UiFixture, RotationAndScreenToLocal) {
  auto& canvas = Overlay("Canvas");
  UiRect& r = Rect("Arrow", canvas.GetObject(), {270, 480}, {100, 20});
  r.m_Rotation = 90;  // turned a quarter about the screen normal, counter-clockwise
  canvas.UpdateLayout();
  glm::vec2 local;
  ASSERT_TRUE(r.ScreenToLocal({270, 520}, local));
  // The point is 40 above the rectangle's centre. After the quarter turn the local x axis points
  // up, so the distance appears as x = 40 and y = 0.
  ExpectNear(local, {40, 0}, "a point above the centre lies along the rotated x axis");
  // 45 above the centre is within the half length of 50. The point in the next check is 50 to the
  // right, where the turned rectangle reaches only 10.
  EXPECT_TRUE(r.ContainsScreenPoint({270, 525}));
  EXPECT_FALSE(r.ContainsScreenPoint({320, 480})) << "the unrotated extent is no longer inside";
}

TEST_F(UiFixture, RowsReflowWhenChildrenChange) {
  auto& canvas = Overlay("Canvas");
  UiRect& row = Rect("Row", canvas.GetObject(), {270, 480}, {400, 50});
  auto& g = row.GetObject().AddComponent<eng::ui::LayoutGroup>();
  g.m_Spacing = 10;
  g.m_Padding = {5, 5, 0, 0};
  UiRect& a = Rect("A", row.GetObject(), {0, 0}, {40, 20});
  UiRect& b = Rect("B", row.GetObject(), {0, 0}, {60, 30});
  UiRect& c = Rect("C", row.GetObject(), {0, 0}, {20, 20});
  auto left = [](UiRect& r) { return r.WorldCorners()[0].x; };
  canvas.UpdateLayout();
  // The row spans 70..470 on screen.
  EXPECT_FLOAT_EQ(left(a), 75);
  EXPECT_FLOAT_EQ(left(b), 125);
  EXPECT_FLOAT_EQ(left(c), 195);
  // The row's middle is at 480 and B is 30 high, so its bottom edge is 480 - 15 = 465.
  EXPECT_FLOAT_EQ(b.WorldCorners()[0].y, 465) << "centred across the row";

  b.GetObject().SetActive(false);
  canvas.UpdateLayout();
  EXPECT_FLOAT_EQ(left(c), 125) << "a hidden child takes no room";

  Rect("D", row.GetObject(), {0, 0}, {30, 20});
  g.m_Align = eng::ui::LayoutAlign::End;
  canvas.UpdateLayout();
  EXPECT_FLOAT_EQ(row.GetObject().FindChild("D")->GetComponent<UiRect>()->WorldCorners()[2].x, 465) << "end aligned";
  // Counted back from the padded right edge at 465: D, a gap, C, a gap, then A's own width, giving
  // 355. B is still hidden and adds neither width nor gap.
  EXPECT_FLOAT_EQ(left(a), 465 - 30 - 10 - 20 - 10 - 40);

  // No frame runs before the next layout, so the row must leave C out straight away. The reference
  // c must not be used after this.
  world.Destroy(c.GetObject());
  canvas.UpdateLayout();
  EXPECT_FLOAT_EQ(left(a), 465 - 30 - 10 - 40) << "a destroyed child takes no room";
}

TEST_F(UiFixture, ColumnsRunTopDownAndFitTheirContent) {
  auto& canvas = Overlay("Canvas");
  UiRect& col = Rect("Column", canvas.GetObject(), {270, 480}, {100, 0});
  // The top edge stays at 480 whatever height the fitting gives, so the checks below can all count
  // down from there.
  col.m_Pivot = {0.5f, 1};  // grows downwards from its top
  auto& g = col.GetObject().AddComponent<eng::ui::LayoutGroup>();
  g.m_Axis = eng::ui::LayoutAxis::Vertical;
  g.m_Spacing = 4;
  g.m_Padding = {0, 0, 6, 6};
  g.m_FitContent = true;
  g.m_CrossAlign = eng::ui::LayoutAlign::Start;
  UiRect& a = Rect("A", col.GetObject(), {0, 0}, {50, 20});
  UiRect& b = Rect("B", col.GetObject(), {0, 0}, {80, 30});
  canvas.UpdateLayout();
  // The height starts at 0 and comes entirely from the content: padding, two children and one gap,
  // 66 in all.
  EXPECT_FLOAT_EQ(col.RectSize().y, 6 + 20 + 4 + 30 + 6);
  EXPECT_FLOAT_EQ(a.WorldCorners()[1].y, 480 - 6);
  EXPECT_FLOAT_EQ(b.WorldCorners()[1].y, 480 - 6 - 20 - 4);
  // The column is 100 wide around x = 270, so its left edge is 270 - 50 = 220.
  EXPECT_FLOAT_EQ(b.WorldCorners()[0].x, 220) << "left aligned across the column";
}

TEST_F(UiFixture, AutoWidthLabelsSizeTheirRow) {
  auto& canvas = Overlay("Canvas");
  UiRect& row = Rect("Row", canvas.GetObject(), {270, 480}, {0, 40});
  auto& g = row.GetObject().AddComponent<eng::ui::LayoutGroup>();
  g.m_FitContent = true;
  g.m_Spacing = 0;
  UiRect& r = Rect("Count", row.GetObject(), {0, 0}, {0, 40});
  auto& label = r.GetObject().AddComponent<eng::ui::Label>();
  label.m_AutoWidth = true;
  label.SetText("12");
  canvas.UpdateLayout();
  // Kept as a copy, because the second layout changes the row's width.
  const float narrow = row.RectSize().x;
  label.SetText("12345678");
  canvas.UpdateLayout();
  EXPECT_GT(narrow, 0);
  // Four times as many digits should come close to four times the width; 2.5 leaves slack for
  // differing glyph widths.
  EXPECT_GT(row.RectSize().x, narrow * 2.5f);
}

TEST_F(UiFixture, InactiveViewsAreLaidOutToo) {
  auto& canvas = Overlay("Canvas");
  UiRect& view = Rect("View", canvas.GetObject(), {0, 0}, {0, 0});
  view.Stretch();
  UiRect& panel = Rect("Panel", view.GetObject(), {-20, -20}, {100, 100}, {1, 1});
  // Hidden before any layout has run, so the position below can only come from laying out an
  // inactive view.
  view.GetObject().SetActive(false);
  world.Frame(1.f / 60);
  // Positions read while the view is hidden are already right.
  ExpectNear(glm::vec2(panel.GetTransform().Position()), {540 - 20, 960 - 20}, "hidden panel");
}

// A view shown after this frame's layout answers with the places this frame draws it at: asking
// for its corners (or mapping a touch into it) lays its canvas out first, and only then.
TEST_F(UiFixture, AViewShownSinceTheLayoutIsLaidOutWhenAskedWhereItIs) {
  auto& canvas = Overlay("Canvas");
  world.Frame(1.f / 60);
  EXPECT_FALSE(canvas.LayoutStale());
  UiRect& button = Rect("Button", canvas.GetObject(), {-20, -20}, {100, 100}, {1, 1});
  // Adding the rectangle marks the layout stale without redoing it. This has to be checked before
  // WorldCorners, which brings the layout up to date.
  EXPECT_TRUE(canvas.LayoutStale());
  const auto corners = button.WorldCorners();
  // The midpoint of two opposite corners is the centre, 20 in from the top right of the 540 x 960
  // screen.
  ExpectNear(glm::vec2(corners[0] + corners[2]) * 0.5f, {540 - 20, 960 - 20}, "shown button");
  EXPECT_FALSE(canvas.LayoutStale());
  glm::vec2 local;
  ASSERT_TRUE(button.ScreenToLocal({540 - 20, 960 - 20}, local));
  ExpectNear(local, {0, 0}, "touch at its centre");
}

}  // namespace
