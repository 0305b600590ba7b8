// Hit testing and layering, group fader rules, and the controls that taps and drags reach.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollBar.h"
#include "engine/ui/Slider.h"

namespace {

using eng::ui::Button;
using eng::ui::Canvas;
using eng::ui::UiImage;

// Two overlapping overlays and a world canvas under them: who is front-most where.
struct LayerCase {
  const char* name;
  // Runs after the whole scene is built and before its frame, so a case can find objects by name.
  // The lambdas in the table capture nothing, which lets them convert to this plain function
  // pointer.
  void (*change)(eng::World&);
  const char* frontAtCentre;  // both overlays and the world canvas cover the centre
  // Expected at a point that the overlays miss; an empty string means nothing is hit there.
  const char* frontAtWorldOnly;
};

class Layering : public UiFixture, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(Layering, TheFrontMostElementIsHit) {
  // Covers 170 to 370 across and 380 to 580 down. The second probe, at y 340, lies outside that,
  // so just the world panel can answer it.
  Image("Low", Overlay("LowCanvas", 0).GetObject(), {270, 480}, {200, 200});
  auto& high = Overlay("HighCanvas", 5);
  Image("High", high.GetObject(), {270, 480}, {100, 100});
  // Lies over the centre on the same canvas as High but is no hit target, so High must be found in
  // spite of it.
  Image("HighHidden", high.GetObject(), {270, 480}, {40, 40}).m_HitTarget = false;
  // A world canvas facing the camera, straight ahead of it.
  eng::Object& camObj = world.CreateObject("Camera");
  camObj.AddComponent<eng::Camera>().m_IsMain = true;
  eng::Object& wc = world.CreateObject("WorldCanvas");
  wc.GetTransform().SetPosition({0, 0, 10});
  // 1000 canvas units at a scale of 0.01 make a panel 10 world units wide, 10 units from the
  // camera, large enough to lie behind both probe points.
  wc.GetTransform().SetLocalScale(glm::vec3(0.01f));
  wc.AddComponent<Canvas>().m_Mode = eng::ui::CanvasMode::World;
  wc.AddComponent<eng::ui::UiRect>().m_Size = {1000, 1000};
  wc.AddComponent<eng::ui::HitTester>();
  Image("WorldPanel", wc, {0, 0}, {1000, 1000}).Rect()->SetAnchor({0.5f, 0.5f});
  // The change goes in before the frame, so the picks below see a scene that has been updated with
  // it.
  GetParam().change(world);
  world.Frame(1.f / 60);
  EXPECT_EQ(FrontName({270, 480}), GetParam().frontAtCentre);
  EXPECT_EQ(FrontName({270, 340}), GetParam().frontAtWorldOnly) << "outside both overlays, inside the world panel";
}

// Unchanged, HighCanvas wins with order 5 against 0; at -1 it falls behind LowCanvas. The other
// cases switch off one component or object at a time and expect the next layer to answer, or
// nothing at all once the world canvas is out.
INSTANTIATE_TEST_SUITE_P(
    Cases, Layering,
    ::testing::Values(
        LayerCase{"SortOrderWins", [](eng::World&) {}, "High", "WorldPanel"},
        LayerCase{"LowerSortOrderGoesBehind", [](eng::World& w) { w.Find("HighCanvas")->GetComponent<Canvas>()->m_SortOrder = -1; }, "Low",
                  "WorldPanel"},
        LayerCase{"DisabledHitTesterIsSkipped",
                  [](eng::World& w) { w.Find("HighCanvas")->GetComponent<eng::ui::HitTester>()->SetEnabled(false); }, "Low", "WorldPanel"},
        LayerCase{"DisabledCanvasIsSkipped", [](eng::World& w) { w.Find("LowCanvas")->GetComponent<Canvas>()->SetEnabled(false); }, "High",
                  "WorldPanel"},
        LayerCase{"InactiveElementIsSkipped", [](eng::World& w) { w.Find("HighCanvas/High")->SetActive(false); }, "Low", "WorldPanel"},
        LayerCase{"WorldCanvasWithoutHitTester",
                  [](eng::World& w) { w.Find("WorldCanvas")->GetComponent<eng::ui::HitTester>()->SetEnabled(false); }, "High", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiFixture, WorldCanvasHitsFollowTheCamera) {
  eng::Object& camObj = world.CreateObject("Camera");
  camObj.AddComponent<eng::Camera>().m_IsMain = true;
  eng::Object& wc = world.CreateObject("Label");
  wc.GetTransform().SetPosition({3, 0, 10});  // right of the view's centre
  // 100 units at 0.01 make a panel one world unit wide, from 2.5 to 3.5 in x, so the centre of the
  // view misses it until the camera moves.
  wc.GetTransform().SetLocalScale(glm::vec3(0.01f));
  wc.AddComponent<Canvas>().m_Mode = eng::ui::CanvasMode::World;
  wc.AddComponent<eng::ui::UiRect>().m_Size = {100, 100};
  wc.AddComponent<eng::ui::HitTester>();
  auto& img = Image("Back", wc, {0, 0}, {100, 100});
  img.Rect()->SetAnchor({0.5f, 0.5f});
  world.Frame(1.f / 60);
  // The panel's screen position is worked out by the camera itself, so the test does not depend on
  // the field of view. The cast to two components drops the depth.
  const glm::vec3 screen = eng::Camera::Main(world)->WorldToScreenPoint({3, 0, 10});
  EXPECT_EQ(FrontName(glm::vec2(screen)), "Back");
  EXPECT_EQ(FrontName({270, 480}), "");
  camObj.GetTransform().SetPosition({3, 0, 0});
  world.Frame(1.f / 60);
  EXPECT_EQ(FrontName({270, 480}), "Back") << "the camera moved over it";
  EXPECT_TRUE(img.Rect()->ContainsScreenPoint({270, 480}));
}

// Fader rules: interactable, blocks-touches, and nested alpha.
struct FaderCase {
  const char* name;
  float outerAlpha, innerAlpha;
  bool interactable, blocks;
  // Expected results: whether Button is front-most at the centre, whether it receives the tap, and
  // whether the button on the canvas behind receives it instead.
  bool overUi, clicked, behindClicked;
};

class FaderRules : public UiFixture, public ::testing::WithParamInterface<FaderCase> {};

TEST_P(FaderRules, ApplyToEverythingBelow) {
  const FaderCase& c = GetParam();
  auto& back = Overlay("Back", 0);
  // Larger than the front button and centred on the same point, so a touch let through by the
  // front canvas lands here.
  Button& behind = MakeButton("Behind", back.GetObject(), {270, 480}, {300, 300});
  auto& front = Overlay("Front", 1);
  eng::Object& view = Rect("View", front.GetObject(), {270, 480}, {400, 400}).GetObject();
  auto& outer = view.AddComponent<eng::ui::Fader>();
  outer.m_Alpha = c.outerAlpha;
  outer.m_Interactable = c.interactable;
  outer.m_BlocksTouches = c.blocks;
  eng::Object& group = Rect("Group", view, {0, 0}, {400, 400}).GetObject();
  // The group fills the view, so positions inside it count from the view's corner at (70, 280).
  // The button at (200, 200) is therefore centred on (270, 480), the point that is tapped.
  group.GetComponent<eng::ui::UiRect>()->Stretch();
  group.AddComponent<eng::ui::Fader>().m_Alpha = c.innerAlpha;
  Button& button = MakeButton("Button", group, {200, 200}, {100, 100});
  // A button that cannot be used is tinted, which would change the vertex alpha checked below, so
  // the tint is made neutral.
  button.m_DisabledTint = glm::vec4(1);  // only the faders change the alpha here
  world.Frame(1.f / 60);
  // The name is checked as well, because the button behind is also interface: being over something
  // is not enough to show that the front one was reached.
  EXPECT_EQ(ui->IsOverUi({270, 480}) && FrontName({270, 480}) == "Button", c.overUi);
  Tap({270, 480});
  EXPECT_EQ(button.ClickCount(), c.clicked ? 1 : 0);
  EXPECT_EQ(behind.ClickCount(), c.behindClicked ? 1 : 0);
  // Nested alphas multiply into what is drawn.
  eng::ui::UiBatch batch;
  ui->BuildBatch(batch);
  // Two alphas of 0.5 give 0.25 of 255, which is 63.75 and rounds to 64. The comparison allows one
  // step either way for rounding elsewhere.
  int expected = static_cast<int>(std::lround(c.outerAlpha * c.innerAlpha * 255));
  bool found = false;
  // The button is 100 wide around (270, 480), so one corner is at (220, 430). The button behind
  // has its corner at (120, 330) and cannot be mistaken for it.
  for (const auto& v : batch.Vertices())
    if (v.position == glm::vec2(220, 430)) found = found || std::abs(int(v.color[3]) - expected) <= 1;
  EXPECT_EQ(found, expected > 0) << "the button's corner is drawn with alpha " << expected;
}

// The two flags act separately. Without interactable the front button ignores the tap but still
// keeps it from the one behind; without blocking the tap passes through. Neither flag stops
// drawing, so even FadingView expects its corner in the batch.
INSTANTIATE_TEST_SUITE_P(Cases, FaderRules,
                         ::testing::Values(FaderCase{"Open", 1, 1, true, true, true, true, false},
                                           FaderCase{"NotInteractableStillShields", 1, 1, false, true, true, false, false},
                                           FaderCase{"NotBlockingLetsTouchesThrough", 1, 1, true, false, false, false, true},
                                           FaderCase{"NestedAlphaMultiplies", 0.5f, 0.5f, true, true, true, true, false},
                                           FaderCase{"FadingView", 0.3f, 1, false, false, false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiFixture, AClickNeedsTheReleaseOverTheSameButton) {
  auto& canvas = Overlay("Canvas");
  Button& a = MakeButton("A", canvas.GetObject(), {100, 100}, {80, 80});
  Button& b = MakeButton("B", canvas.GetObject(), {300, 100}, {80, 80});
  auto& input = eng::Input::Of(world);
  // One frame runs before the first press, so the buttons have been laid out when the pointer is
  // tested against them.
  world.Frame(1.f / 60);
  input.Queue({eng::PointerEvent::Kind::Down, {100, 100}, 1, true});
  world.Frame(1.f / 60);
  EXPECT_TRUE(a.IsPressed());
  // Moves to the middle of B while still held. The release then comes over a button that took no
  // press, and the button that did is no longer under the pointer.
  input.Queue({eng::PointerEvent::Kind::Move, {300, 100}, 1, true});
  world.Frame(1.f / 60);
  input.Queue({eng::PointerEvent::Kind::Up, {300, 100}, 1, true});
  world.Frame(1.f / 60);
  EXPECT_EQ(a.ClickCount(), 0) << "slid off";
  EXPECT_EQ(b.ClickCount(), 0) << "a release alone is no click";
  EXPECT_FALSE(a.IsPressed());
  Tap({100, 100});
  EXPECT_EQ(a.ClickCount(), 1);
  a.SetInteractable(false);
  Tap({100, 100});
  EXPECT_EQ(a.ClickCount(), 1) << "not interactable";
}

TEST_F(UiFixture, AButtonsActionCanBeGivenToAnother) {
  auto& canvas = Overlay("Canvas");
  Button& desk = MakeButton("Desk", canvas.GetObject(), {100, 100}, {80, 80});
  Button& filter = MakeButton("Filter", canvas.GetObject(), {300, 100}, {80, 80});
  int opened = 0;
  desk.OnClick().Connect([&] { ++opened; });
  // Filter has no handler of its own, so a count of 1 after tapping it shows that it runs the
  // handler connected to Desk. Desk keeps its action too, and its own tap brings the count to 2.
  filter.SetAction(desk.Action());
  Tap({300, 100});
  EXPECT_EQ(opened, 1) << "the filter does what the desk button does";
  Tap({100, 100});
  EXPECT_EQ(opened, 2);
}

TEST_F(UiFixture, ButtonShowsItsStateOnItsImage) {
  auto& canvas = Overlay("Canvas");
  Button& b = MakeButton("B", canvas.GetObject(), {100, 100}, {80, 80});
  b.m_DisabledSprite = "cross";
  b.SetInteractable(false);
  world.Frame(1.f / 60);
  eng::ui::UiBatch batch;
  ui->BuildBatch(batch);
  ASSERT_FALSE(batch.Vertices().empty());
  // B is the sole element of the interface, so the first vertex belongs to it. Both red and alpha
  // must drop below full.
  EXPECT_LT(batch.Vertices()[0].color[0], 255) << "tinted while disabled";
  EXPECT_LT(batch.Vertices()[0].color[3], 255);
}

TEST_F(UiFixture, SliderFollowsTheFingerAndNotifiesChanges) {
  auto& canvas = Overlay("Canvas");
  eng::Object& s = Rect("Slider", canvas.GetObject(), {270, 100}, {200, 30}).GetObject();
  auto& slider = s.AddComponent<eng::ui::Slider>();
  Image("Track", s, {0, 0}, {200, 30}).Rect()->Stretch();
  auto& fill = Rect("Fill", s, {0, 0}, {0, 0});
  slider.m_FillRect.Reset(&fill);
  std::vector<float> seen;
  slider.onValueChanged.Connect([&](float v) { seen.push_back(v); });
  auto& input = eng::Input::Of(world);
  world.Frame(1.f / 60);
  // The slider is 200 wide around 270, so it starts at 170, and (220 - 170) / 200 is 0.25. The
  // press alone already sets the value.
  input.Queue({eng::PointerEvent::Kind::Down, {220, 100}, 1, true});  // a quarter along
  world.Frame(1.f / 60);
  // (500 - 170) / 200 would be 1.65, which is held to 1. The pointer has left the slider, yet the
  // drag goes on because it began there.
  input.Queue({eng::PointerEvent::Kind::Move, {500, 100}, 1, true});  // far beyond the end
  world.Frame(1.f / 60);
  input.Queue({eng::PointerEvent::Kind::Up, {500, 100}, 1, true});
  world.Frame(1.f / 60);
  // One notice for the press and one for the move. The release comes at the same place and adds
  // none.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_NEAR(seen[0], 0.25f, 1e-4f);
  EXPECT_FLOAT_EQ(seen[1], 1.f) << "clamped";
  EXPECT_FLOAT_EQ(fill.m_AnchorMax.x, 1.f);
  slider.SetValue(1.f);
  EXPECT_EQ(seen.size(), 2u) << "the same value raises nothing";
  slider.SetValue(0.5f);
  EXPECT_EQ(seen.size(), 3u);
  // Not-a-number compares unequal even to itself and would spoil the fill's anchors, so it is read
  // as 0.
  slider.SetValue(std::nanf(""));
  EXPECT_FLOAT_EQ(slider.Value(), 0.f) << "a bad value is no value";
}

TEST_F(UiFixture, ScrollBarDragMovesItsHandle) {
  auto& canvas = Overlay("Canvas");
  eng::Object& s = Rect("Bar", canvas.GetObject(), {270, 480}, {20, 400}).GetObject();
  auto& bar = s.AddComponent<eng::ui::ScrollBar>();
  // Half of the bar's 400 is handle, which leaves 200 of travel for the full range of values.
  bar.m_HandleSize = 0.5f;
  Image("Track", s, {0, 0}, {0, 0}).Rect()->Stretch();
  auto& handle = Rect("Handle", s, {0, 0}, {0, 0});
  bar.m_HandleRect.Reset(&handle);
  // Outside the range 0 to 1, so a handler that was not called cannot look like a valid result.
  float last = -1;
  bar.onValueChanged.Connect([&](float v) { last = v; });
  auto& input = eng::Input::Of(world);
  world.Frame(1.f / 60);
  // The bar runs from 280 to 680 and the handle starts on its first half, 280 to 480, so this
  // press takes hold of the handle 20 from its end.
  input.Queue({eng::PointerEvent::Kind::Down, {270, 300}, 1, true});
  world.Frame(1.f / 60);
  // The value follows the distance moved, not the pointer's place on the bar: 100 / 200 gives 0.5,
  // wherever on the handle the drag began.
  input.Queue({eng::PointerEvent::Kind::Move, {270, 400}, 1, true});  // 100 of 200 of travel
  world.Frame(1.f / 60);
  EXPECT_NEAR(last, 0.5f, 1e-4f);
  // The handle starts at the value times the free part, 0.5 * (1 - 0.5) = 0.25, and ends one
  // handle size later at 0.75.
  EXPECT_NEAR(handle.m_AnchorMin.y, 0.25f, 1e-4f);
  EXPECT_NEAR(handle.m_AnchorMax.y, 0.75f, 1e-4f);
  // Setting the value from code notifies listeners just as a drag does.
  bar.SetValue(0);
  EXPECT_FLOAT_EQ(last, 0);
}

}  // namespace
