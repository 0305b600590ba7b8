// Image geometry: linear and radial fills, 9-slice panels that keep their corners, a scrolling
// material offset, and the placeholder for a missing sprite.
#include <gtest/gtest.h>

#include <algorithm>

#include "UiFixture.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteLibrary.h"

namespace {

// The limits start inverted, so the first point measured replaces both. A batch without triangles
// keeps them inverted with area 0, which is why the fill test compares extents only when some area
// is expected.
struct Bounds {
  glm::vec2 min{1e9f}, max{-1e9f};
  float area = 0;
};

// The screen area and extent of what the batch holds.
Bounds Measure(const eng::ui::UiBatch& b) {
  Bounds out;
  const auto& v = b.Vertices();
  const auto& idx = b.Indices();
  // Three indices make one triangle. Writing the bound as i + 2 < size also copes with an empty
  // list, where size - 2 would wrap around because the type is unsigned.
  for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
    glm::vec2 p0 = v[idx[i]].position, p1 = v[idx[i + 1]].position, p2 = v[idx[i + 2]].position;
    // Half the absolute cross product, so winding does not matter. Areas are summed per triangle:
    // a 100 x 100 quad gives 5000 + 5000, and pieces that overlap are counted twice, which the
    // sliced panel test relies on.
    out.area += std::abs((p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y)) / 2;
    for (glm::vec2 p : {p0, p1, p2}) {
      out.min = glm::min(out.min, p);
      out.max = glm::max(out.max, p);
    }
  }
  return out;
}

struct FillCase {
  const char* name;
  eng::ui::FillMethod method;
  // For linear fills 0 starts at the left or bottom and 1 at the right or top; the radial cases
  // use only 0.
  int origin;
  float amount;
  float area;                // of a 100 x 100 image
  glm::vec2 min, max;        // extent on screen (the image spans 100..200)
};

class Fills : public UiFixture, public ::testing::WithParamInterface<FillCase> {};

TEST_P(Fills, CoverTheirShareOfTheImage) {
  const FillCase& c = GetParam();
  auto& canvas = Overlay("Canvas");
  auto& img = Image("Bar", canvas.GetObject(), {150, 150}, {100, 100});
  img.m_FillMethod = c.method;
  img.m_FillOrigin = c.origin;
  img.SetFillAmount(c.amount);
  world.Frame(1.f / 60);
  eng::ui::UiBatch batch;
  ui->BuildBatch(batch);
  Bounds b = Measure(batch);
  EXPECT_NEAR(b.area, c.area, 0.5f);
  // With nothing drawn there is no extent to compare, so the Empty case checks the area alone and
  // its corners are fillers.
  if (c.area > 0) {
    EXPECT_NEAR(b.min.x, c.min.x, 0.01f);
    EXPECT_NEAR(b.min.y, c.min.y, 0.01f);
    EXPECT_NEAR(b.max.x, c.max.x, 0.01f);
    EXPECT_NEAR(b.max.y, c.max.y, 0.01f);
  }
}

// Expected values follow from the image spanning 100..200 with y upwards: 0.3 from the right keeps
// x from 170 to 200, an area of 30 * 100 = 3000. Full passes 0.3 to show that FillMethod::None
// ignores the amount. RadialEighth has the same extent as RadialQuarter, since its 45 degree sweep
// already reaches the top-right corner; only the area, 50 * 50 / 2 = 1250, tells them apart.
INSTANTIATE_TEST_SUITE_P(
    Cases, Fills,
    ::testing::Values(FillCase{"Full", eng::ui::FillMethod::None, 0, 0.3f, 10000, {100, 100}, {200, 200}},
                      FillCase{"HorizontalFromLeft", eng::ui::FillMethod::Horizontal, 0, 0.3f, 3000, {100, 100}, {130, 200}},
                      FillCase{"HorizontalFromRight", eng::ui::FillMethod::Horizontal, 1, 0.3f, 3000, {170, 100}, {200, 200}},
                      FillCase{"VerticalFromBottom", eng::ui::FillMethod::Vertical, 0, 0.5f, 5000, {100, 100}, {200, 150}},
                      FillCase{"VerticalFromTop", eng::ui::FillMethod::Vertical, 1, 0.25f, 2500, {100, 175}, {200, 200}},
                      // Clockwise from the top: a quarter is the top-right quadrant.
                      FillCase{"RadialQuarter", eng::ui::FillMethod::Radial, 0, 0.25f, 2500, {150, 150}, {200, 200}},
                      FillCase{"RadialEighth", eng::ui::FillMethod::Radial, 0, 0.125f, 1250, {150, 150}, {200, 200}},
                      FillCase{"RadialThreeQuarters", eng::ui::FillMethod::Radial, 0, 0.75f, 7500, {100, 100}, {200, 200}},
                      FillCase{"Empty", eng::ui::FillMethod::Horizontal, 0, 0.f, 0, {0, 0}, {0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiFixture, SlicedPanelsKeepTheirCorners) {
  auto& canvas = Overlay("Canvas");
  auto& img = Image("Panel", canvas.GetObject(), {270, 480}, {400, 100});
  img.m_Sprite = "rounded";
  img.m_Type = eng::ui::ImageType::Sliced;
  world.Frame(1.f / 60);
  eng::ui::UiBatch batch;
  ui->BuildBatch(batch);
  // Three columns by three rows. This must hold before the vertex checks, which take the first
  // quad to be the bottom-left corner piece.
  ASSERT_EQ(batch.QuadCount(), 9u);
  const eng::ui::Sprite& s = *eng::ui::SpriteLibrary::Shared().Find("rounded");
  // The bottom-left corner piece is exactly the sprite's border, in size and in texture.
  const auto& v = batch.Vertices();
  // Vertices 0 and 2 are opposite corners of a quad, so their difference gives its width here and
  // its texture width below.
  EXPECT_FLOAT_EQ(v[2].position.x - v[0].position.x, s.border.x);
  // Texture coordinates per sprite pixel: the sprite's u range divided by its width in pixels. It
  // converts the border from pixels to the units of uv.
  const float texel = (s.uv.z - s.uv.x) / s.size.x;
  EXPECT_NEAR(v[2].uv.x - v[0].uv.x, s.border.x * texel, 1e-6f);
  // Too small for the corners: they shrink together and never overlap.
  img.Rect()->m_Size = {40, 40};
  world.Frame(1.f / 60);
  // The same batch is filled again. The area below comes out right only if building replaces the
  // old contents, as the first panel alone would add 400 * 100 = 40000.
  ui->BuildBatch(batch);
  Bounds b = Measure(batch);
  // 40 * 40 = 1600. Overlapping corners would push the summed area above this, and gaps would
  // leave it below.
  EXPECT_NEAR(b.area, 1600, 0.5f);
}

TEST_F(UiFixture, AnOwnMaterialScrollsThePicture) {
  auto& canvas = Overlay("Canvas");
  auto& img = Image("Motif", canvas.GetObject(), {270, 480}, {200, 200});
  img.m_Sprite = "star";
  img.m_Tiling = {2, 2};
  img.OwnMaterial().SetMainTextureOffset({0.25f, 0.5f});
  world.Frame(1.f / 60);
  eng::ui::UiBatch batch;
  ui->BuildBatch(batch);
  // Repeats come from texture coordinates running past 1, not from extra quads, so a 2 x 2 tiling
  // is still one quad.
  ASSERT_EQ(batch.QuadCount(), 1u);
  const auto& v = batch.Vertices()[0];
  // Coordinates count repeats of the sprite: corner * tiling + offset. The left edge gives 0 * 2 +
  // 0.25 = 0.25 and the right edge, checked below, 1 * 2 + 0.25 = 2.25.
  EXPECT_FLOAT_EQ(v.uv.x, 0.25f);
  EXPECT_FLOAT_EQ(v.uv.y, 0.5f);
  EXPECT_FLOAT_EQ(batch.Vertices()[2].uv.x, 2.25f) << "repeats twice across";
  EXPECT_GT(v.wrap.z, 0) << "wraps inside the sprite's own rectangle";
}

TEST_F(UiFixture, AMissingSpriteIsAPlaceholderWarnedOnce) {
  // The capture has to exist before the first frame, or a warning logged there would be missed.
  eng::LogCapture log;
  auto& canvas = Overlay("Canvas");
  Image("A", canvas.GetObject(), {100, 100}, {50, 50}).m_Sprite = "NoSuchSprite7";
  Image("B", canvas.GetObject(), {200, 100}, {50, 50}).m_Sprite = "NoSuchSprite7";
  // Two images over three frames give the warning several chances to repeat, yet a single line is
  // expected.
  for (int i = 0; i < 3; ++i) world.Frame(1.f / 60);
  eng::ui::UiBatch batch;
  ui->BuildBatch(batch);
  EXPECT_EQ(batch.QuadCount(), 2u) << "still drawn, visibly";
  const eng::ui::Sprite& p = eng::ui::SpriteLibrary::Shared().Placeholder();
  EXPECT_FLOAT_EQ(batch.Vertices()[0].uv.x, p.uv.x);
  int warnings = 0;
  // The comparison adds 1 for each captured line that mentions the sprite, whatever the rest of
  // its wording.
  for (const auto& line : log.Lines()) warnings += line.text.find("NoSuchSprite7") != std::string::npos;
  EXPECT_EQ(warnings, 1);
}

}  // namespace

namespace {

TEST_F(UiFixture, BadNumbersDrawNothingAndNeverCrash) {
  auto& canvas = Overlay("Canvas");
  auto& img = Image("A", canvas.GetObject(), {100, 100}, {50, 50});
  // NaN fails every ordered comparison, so a plain test such as alpha <= 0 would let it through.
  // The same holds for the NaN colour further down.
  img.GetObject().AddComponent<eng::ui::Fader>().m_Alpha = std::nanf("");
  auto& r = Rect("Text", canvas.GetObject(), {300, 100}, {200, 50});
  auto& label = r.GetObject().AddComponent<eng::ui::Label>();
  label.SetText("hello <sprite name=\"star\">");
  label.m_FontSize = -12;
  auto& nan = Image("B", canvas.GetObject(), {200, 300}, {50, 50});
  nan.m_Color = glm::vec4(std::nanf(""));
  for (int i = 0; i < 2; ++i) world.Frame(1.f / 60);
  eng::ui::UiBatch batch;
  ui->BuildBatch(batch);
  // Checked before the count, so that if something is drawn after all, the failure also shows
  // whether its positions were finite.
  for (const auto& v : batch.Vertices()) EXPECT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y));
  EXPECT_EQ(batch.QuadCount(), 0u);
}

}  // namespace

namespace {

// Repeating sprites are drawn with a dearer shader, so they never share a draw command with plain
// ones; plain quads on one page still merge into one command.
TEST(UiBatchCommands, RepeatingSpritesGetTheirOwnCommand) {
  eng::ui::UiBatch batch;
  batch.SetTransform(glm::mat4(1), false, {100, 100});
  const eng::ui::AtlasPage* page = reinterpret_cast<const eng::ui::AtlasPage*>(&batch);  // only compared, never read
  const glm::vec4 uv(0, 0, 1, 1), white(1);
  batch.Quad({0, 0}, {10, 10}, uv, white, page);
  batch.Quad({10, 0}, {20, 10}, uv, white, page);
  // The extra rectangle argument is what makes this quad a repeating one; page, colour and uv
  // match its neighbours, so nothing else can split the commands.
  batch.Quad({20, 0}, {30, 10}, uv, white, page, {0, 0, 0.5f, 0.5f});
  batch.Quad({30, 0}, {40, 10}, uv, white, page);
  // Four quads become three commands. The last quad is plain and on the same page as the first
  // two, but it comes after the repeating one, and merging it backwards would change the drawing
  // order.
  ASSERT_EQ(batch.Commands().size(), 3u);
  EXPECT_FALSE(batch.Commands()[0].tiled);
  // Two merged quads of two triangles each: 2 * 6 = 12 indices.
  EXPECT_EQ(batch.Commands()[0].indexCount, 12u);
  EXPECT_TRUE(batch.Commands()[1].tiled);
  EXPECT_FALSE(batch.Commands()[2].tiled);
}

}  // namespace
