// Screen-edge markers and the small widget effects: slots reused without disturbing other
// targets, a target that gives its slot up once, mirrored and clamped points, margins beyond ±1,
// pulses that restart from the resting scale, sprite animations that hold their last frame, and
// text effects that rise, fade and leave.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/data/DataLibrary.h"
#include "engine/data/Template.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "game/framework/feedback/effects/Pulse.h"
#include "game/framework/feedback/effects/SelfDestroy.h"
#include "game/framework/feedback/effects/TextEffect.h"
#include "game/framework/feedback/effects/UISpriteAnim.h"
#include "game/framework/feedback/markers/ScreenMarker.h"
#include "game/framework/feedback/markers/ScreenMarkersManager.h"
#include "game/framework/feedback/markers/Target.h"
#include "tests/game/framework/GameTestSupport.h"

namespace game {
namespace {

// Tries the markers and effects on small objects made by each test, with the shipped data loaded
// for the marker and text templates. The marker tests cover both the manager's slots over time and
// its placement arithmetic, which is called directly with plain numbers. Changes are made first
// and a frame is run before they are checked, since adding, moving and destroying take effect in
// the world's update. Objects that should vanish are watched through an eng::Ref, which turns
// false when they are gone.
class WidgetEffectsTest : public testing_support::GameTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(data.Load(std::string(OUTPOST_SOURCE_DIR) + "/data")) << data.Errors().ToString();
    data.Install(world);
  }
  // Shuts the world down before `data` is destroyed, since the templates and records used in the
  // world belong to it.
  ~WidgetEffectsTest() override { world.Shutdown(); }

  // The template is set while the batch is open, and the batch closes on return, so the manager
  // has its template when it starts. Callers run a frame before they rely on its slots.
  ScreenMarkersManager& Markers() {
    eng::World::CreationBatch batch(world);
    eng::Object& object = world.CreateObject("Markers");
    object.AddComponent<eng::ui::UiRect>();
    ScreenMarkersManager& manager = object.AddComponent<ScreenMarkersManager>();
    manager.m_MarkerTemplate = data.FindTemplate("screen_marker");
    return manager;
  }

  eng::DataLibrary data;
};

TEST_F(WidgetEffectsTest, ARemovedSlotIsReusedAndOtherIndicesStayValid) {
  ScreenMarkersManager& manager = Markers();
  Frame();
  const int a = manager.AddMarker({1, 0, 0});
  const int b = manager.AddMarker({2, 0, 0});
  const int c = manager.AddMarker({3, 0, 0});
  EXPECT_EQ((std::vector<int>{a, b, c}), (std::vector<int>{0, 1, 2}));
  manager.RemoveTarget(b);
  Frame();
  EXPECT_EQ(manager.MarkerAt(b), nullptr);
  manager.RemoveTarget(b);                 // a stale slot: nothing happens
  manager.RefreshMarker(b, {9, 9, 9});     // nor here
  manager.RefreshMarker(7, {9, 9, 9});     // out of range
  manager.RemoveTarget(-1);
  // The freed slot 1 is taken again instead of a new slot 3, while a and c keep their indices and
  // positions. Holders of an index can therefore go on using it when others leave.
  EXPECT_EQ(manager.AddMarker({4, 0, 0}), b);
  ASSERT_NE(manager.MarkerAt(a), nullptr);
  EXPECT_EQ(manager.MarkerAt(a)->TargetPos(), glm::vec3(1, 0, 0));
  EXPECT_EQ(manager.MarkerAt(c)->TargetPos(), glm::vec3(3, 0, 0));
  EXPECT_EQ(manager.MarkerAt(b)->TargetPos(), glm::vec3(4, 0, 0));
}

TEST_F(WidgetEffectsTest, ATargetGivesItsSlotUpOnceAndStopsRefreshing) {
  ScreenMarkersManager& manager = Markers();
  eng::Object& ship = world.CreateObject("Ship");
  Target& target = ship.AddComponent<Target>();
  eng::Object& rock = world.CreateObject("Rock");
  Target& other = rock.AddComponent<Target>();
  // Targets take their slots in this frame, in the order they were created: the ship 0, the rock
  // 1.
  Frame();
  ASSERT_EQ(target.GetIndex(), 0);
  ASSERT_EQ(other.GetIndex(), 1);
  ship.GetTransform().SetPosition({5, 0, 5});
  Frame();
  EXPECT_EQ(manager.MarkerAt(0)->TargetPos(), glm::vec3(5, 0, 5));

  target.OnRemove();
  target.OnRemove();  // a second call must not take another target's marker
  Frame();
  eng::Object& crate = world.CreateObject("Crate");
  Target& newcomer = crate.AddComponent<Target>();
  Frame();
  EXPECT_EQ(newcomer.GetIndex(), 0) << "the slot given up is reused";
  ship.GetTransform().SetPosition({-5, 0, -5});
  Frame();
  // Slot 0 now belongs to the crate, which stands at the origin. Had the ship kept its old index,
  // its move to (-5, 0, -5) would have dragged the crate's marker along.
  EXPECT_EQ(manager.MarkerAt(0)->TargetPos(), glm::vec3(0)) << "the removed target no longer moves it";
  ASSERT_NE(manager.MarkerAt(1), nullptr);

  world.Destroy(rock);  // destroyed without OnRemove: the marker goes too
  Frame();
  EXPECT_EQ(manager.MarkerAt(1), nullptr);
}

TEST_F(WidgetEffectsTest, PlacementMirrorsPointsBehindAndClampsToTheMargins) {
  const glm::vec2 screen(540, 960);
  const glm::vec4 rect = ScreenMarkersManager::ComputeMarginRect(
      {{MarginSide::LEFT, MarginType::PIXEL_BASED, 40}, {MarginSide::RIGHT, MarginType::PIXEL_CANVAS_SCALED_BASED, 20},
       {MarginSide::TOP, MarginType::RATIO_HEIGHT_BASED, 0.1f}, {MarginSide::BOTTOM, MarginType::RATIO_HEIGHT_AND_WIDTH_BASED, 0.05f}},
      screen, 2);
  // With a canvas scale of 2 the margins are 40 on the left, 20 x 2 = 40 on the right, 0.1 x 960 =
  // 96 at the top and 0.05 x 960 = 48 at the bottom. The rect is x, y, width and height, (40, 48,
  // 460, 816), so its right edge is 500 and its top 864.
  EXPECT_EQ(rect, glm::vec4(40, 48, 540 - 40 - 40, 960 - 48 - 96));
  // The arrow rests pointing down at 0 degrees and turns anticlockwise: 90 points right and 180
  // up. A point at (700, 480) is held at the right edge, x = 500.
  const struct {
    const char* name;
    glm::vec2 point;
    bool behind;
    bool shown;
    glm::vec2 position;
    float degrees;
  } cases[] = {
      {"on screen", {270, 480}, false, false, {}, 0},
      {"right of the screen", {700, 480}, false, true, {500, 480}, 90},
      {"below the screen", {270, -100}, false, true, {270, 48}, 0},
      {"above", {270, 2000}, false, true, {270, 864}, 180},
      // Behind the camera a point far below mirrors to far above and is clamped to the top.
      {"behind, mirrored to the top", {190, -1000}, true, true, {270, 864}, 180},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    glm::vec2 position(0);
    float degrees = -1;
    EXPECT_EQ(ScreenMarkersManager::ComputePlacement(c.point, c.behind, rect, screen, position, degrees), c.shown);
    // A hidden marker has no meaningful position or angle, so those are left unchecked.
    if (!c.shown) continue;
    EXPECT_NEAR(position.x, c.position.x, 1e-3f);
    EXPECT_NEAR(position.y, c.position.y, 1e-3f);
    // Brings the angle into 0 to 360 first, so that -180 and 180 both count as 180.
    EXPECT_NEAR(std::fmod(degrees + 360.f, 360.f), c.degrees, 0.5f);
  }
  // Margins summing to zero: the whole screen; a marker only for points outside it.
  const glm::vec4 whole = ScreenMarkersManager::ComputeMarginRect(
      {{MarginSide::LEFT, MarginType::PIXEL_BASED, 30}, {MarginSide::LEFT, MarginType::PIXEL_BASED, -30}}, screen, 1);
  // Margins on the same side add up: 30 and -30 leave the left edge at 0.
  EXPECT_EQ(whole, glm::vec4(0, 0, 540, 960));
  glm::vec2 p;
  float d;
  // One pixel inside the right edge needs no marker, one pixel outside does.
  EXPECT_FALSE(ScreenMarkersManager::ComputePlacement({539, 959}, false, whole, screen, p, d));
  EXPECT_TRUE(ScreenMarkersManager::ComputePlacement({541, 959}, false, whole, screen, p, d));
  // A point exactly at the centre has no direction: the arrow keeps its resting angle.
  EXPECT_TRUE(ScreenMarkersManager::ComputePlacement({270, 480}, false, glm::vec4(0, 0, 10, 10), screen, p, d));
  // The rect of 10 x 10 is there so that the centre of the screen counts as outside and a marker
  // is shown at all.
  EXPECT_EQ(d, 0.f);
}

TEST_F(WidgetEffectsTest, TheMarginsFollowTheScreenWhenTheWindowIsResized) {
  ScreenMarkersManager& manager = Markers();
  manager.m_Margins = {{MarginSide::TOP, MarginType::RATIO_HEIGHT_BASED, 0.1f}};
  eng::RenderSettings::Of(world).SetScreenSize({540, 960});
  Frame();
  // A tenth of the height is taken off the top: 960 - 96 = 864, and after the resize 1920 - 192 =
  // 1728. No call but the frame is needed to bring the rect up to date.
  EXPECT_EQ(manager.GetMarginRect(), glm::vec4(0, 0, 540, 864));
  eng::RenderSettings::Of(world).SetScreenSize({1080, 1920});
  Frame();
  EXPECT_EQ(manager.GetMarginRect(), glm::vec4(0, 0, 1080, 1728));
}

TEST_F(WidgetEffectsTest, RatioMarginsCountAtMostOneScreen) {
  // Ratios are held between -1 and 1, so 1.5 of the height gives 960 and -3 gives -960. Pixel
  // sizes have no such limit: 1500 stays 1500, and 10 canvas pixels at a scale of 2.5 give 25. The
  // type based on height and width uses the side's own axis: 0.5 is 270 on the left but 480 at the
  // bottom.
  const struct {
    MarginSide side;
    MarginType type;
    float size;
    float pixels;
  } cases[] = {
      {MarginSide::TOP, MarginType::RATIO_HEIGHT_BASED, 1.5f, 960},
      {MarginSide::TOP, MarginType::RATIO_HEIGHT_BASED, -3, -960},
      {MarginSide::LEFT, MarginType::RATIO_WIDTH_BASED, 2, 540},
      {MarginSide::LEFT, MarginType::RATIO_HEIGHT_AND_WIDTH_BASED, 0.5f, 270},
      {MarginSide::BOTTOM, MarginType::RATIO_HEIGHT_AND_WIDTH_BASED, 0.5f, 480},
      {MarginSide::RIGHT, MarginType::PIXEL_BASED, 1500, 1500},
      {MarginSide::RIGHT, MarginType::PIXEL_CANVAS_SCALED_BASED, 10, 25},
  };
  for (const auto& c : cases) {
    const Margin margin{c.side, c.type, c.size};
    EXPECT_FLOAT_EQ(margin.GetValue(540, 960, 2.5f), c.pixels) << static_cast<int>(c.type) << " " << c.size;
  }
}

TEST_F(WidgetEffectsTest, APulseRestartsFromItsRestingScaleAndStopRestoresIt) {
  eng::Object& dot = world.CreateObject("Dot");
  // A resting scale other than 1 shows that the pulse multiplies it: a factor of 1.5 peaks at 3,
  // and half way along the linear curve the scale is 2.5.
  dot.GetTransform().SetLocalScale(glm::vec3(2));
  Pulse& pulse = dot.AddComponent<Pulse>();
  pulse.m_PulseDuration = 1;
  pulse.m_PulseFactor = 1.5f;
  pulse.m_PulseCurve = eng::Curve::Linear();
  pulse.StopPulse();  // before any play: nothing changes
  EXPECT_EQ(dot.GetTransform().LocalScale(), glm::vec3(2));
  pulse.PlayPulse();
  Frames(30);
  EXPECT_GT(dot.GetTransform().LocalScale().x, 2.3f);
  pulse.PlayPulse();  // again while pulsing: from the resting scale, never the pulsed one
  EXPECT_EQ(dot.GetTransform().LocalScale(), glm::vec3(2));
  Frames(30);
  EXPECT_NEAR(dot.GetTransform().LocalScale().x, 2.5f, 0.1f);
  // 62 frames after the restart the 1 s cycle has wrapped round and is about 0.03 in, so the scale
  // is near 2.03. Without the wrap it would stay near the peak of 3.
  Frames(32);
  EXPECT_LT(dot.GetTransform().LocalScale().x, 2.1f) << "a new cycle";
  pulse.StopPulse();
  EXPECT_EQ(dot.GetTransform().LocalScale(), glm::vec3(2));
  pulse.m_PulseDuration = 0;  // a cycle of no length stays finite
  pulse.PlayPulse();
  Frames(2);
  // A duration of 0 goes straight to the end of the curve, 2 x 1.5 = 3, instead of dividing by
  // zero.
  EXPECT_FLOAT_EQ(dot.GetTransform().LocalScale().x, 3.f);
}

TEST_F(WidgetEffectsTest, ASpriteAnimationHoldsItsLastFrameOrLoopsAndWithoutFramesDoesNothing) {
  const struct {
    std::vector<std::string> frames;
    bool loop;
    std::string after;  // the sprite shown 27 frames in
  } cases[] = {{{"a", "b", "c"}, false, "c"}, {{"a", "b", "c"}, true, "a"}, {{}, false, "untouched"}};
  for (const auto& c : cases) {
    eng::Object& check = world.CreateObject("Check");
    // Kept inactive while the frames, duration and loop are set, so the animation starts with them
    // when the object is switched on.
    check.SetActive(false);
    eng::ui::UiImage& image = check.AddComponent<eng::ui::UiImage>();
    image.SetSprite("untouched");
    UISpriteAnim& anim = check.AddComponent<UISpriteAnim>();
    anim.m_Frames = c.frames;
    anim.m_Duration = 0.33f;  // 0.11 s a frame: each shows for 7 frames of 1/60 s
    anim.m_Loop = c.loop;
    check.SetActive(true);
    if (!c.frames.empty()) {
      EXPECT_EQ(image.GetSprite(), "a");
    }
    // 0.11 s is 6.6 frames, rounded up to 7 because a sprite changes on a whole frame and the time
    // left over is not carried on. Three sprites take 21 frames, so frame 27 is still in the
    // fourth stretch, "a" again. With the remainder carried on, 0.45 s would be past four steps
    // and show "b".
    Frames(27, 1.f / 60);  // a b c, then a again when looping
    EXPECT_EQ(image.GetSprite(), c.after) << c.loop;
    world.Destroy(check);
  }
}

TEST_F(WidgetEffectsTest, ATextEffectRisesFadesAndLeavesTheFrameAfterItsEnd) {
  const struct {
    float duration;
    int framesToLeave;  // frames after Play until the object is gone
  } cases[] = {{0.5f, 31}, {0, 1}, {-1, 1}};  // durations of none or less end at once
  for (const auto& c : cases) {
    SCOPED_TRACE(c.duration);
    // The cast chooses the overload that takes a parent object; null means no parent.
    eng::Object* object = world.Instantiate(*data.FindTemplate("text_bag_full"), static_cast<eng::Object*>(nullptr));
    ASSERT_NE(object, nullptr);
    eng::Ref<eng::Object> ref(object);
    TextEffect* effect = object->GetComponent<TextEffect>();
    ASSERT_NE(effect, nullptr);
    // Set before Play, which is when the effect starts to run.
    effect->m_Duration = c.duration;
    const float baseScale = object->GetTransform().LocalScale().x;
    effect->Play("Bag full!", glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(effect->m_Text->GetText(), "Bag full!");
    float lastOffset = effect->m_UIOffsets.y;
    int frames = 0;
    // The limit of 200 frames keeps a text that never leaves from hanging the test; the count then
    // fails the check below.
    while (ref && frames < 200) {
      Frame(1.f / 60);
      ++frames;
      // The frame may have destroyed the object, and `effect` with it, so nothing may be read from
      // them before this check.
      if (!ref) break;
      EXPECT_GE(effect->m_UIOffsets.y, lastOffset - 1e-3f) << "it only rises";
      lastOffset = effect->m_UIOffsets.y;
      const float alpha = effect->m_Text->m_Color.w;
      EXPECT_TRUE(alpha >= 0 && alpha <= 1) << alpha;
      EXPECT_TRUE(std::isfinite(object->GetTransform().LocalScale().x));
      EXPECT_LE(object->GetTransform().LocalScale().x, baseScale * 1.1f);
    }
    // At 1/60 s a frame, 0.5 s is 30 frames and the object goes on the next one, 31. One frame
    // either way is allowed for rounding in the summed time.
    EXPECT_NEAR(frames, c.framesToLeave, 1);
  }
}

TEST_F(WidgetEffectsTest, ATextEffectWithoutALabelIsReportedAndStillLeaves) {
  eng::LogCapture log;
  eng::DataErrors errors;
  const eng::Template* bare = data.AddTemplate(
      "text_without_label", R"({"name": "Bare", "components": [{"type": "TextEffect", "m_Duration": 0.2}]})", errors);
  ASSERT_NE(bare, nullptr) << errors.ToString();
  eng::Object* object = world.Instantiate(*bare, static_cast<eng::Object*>(nullptr));
  ASSERT_NE(object, nullptr);
  // The error is logged while the object is created, before Play is called.
  EXPECT_TRUE(log.Contains("TextEffect Bare: m_Text is not set", eng::LogLevel::Error));
  eng::Ref<eng::Object> ref(object);
  object->GetComponent<TextEffect>()->Play("Hello");
  // 0.2 s is 12 frames, so 20 are enough for the text to end even with no label to draw.
  Frames(20);
  EXPECT_FALSE(ref);
}

TEST_F(WidgetEffectsTest, SelfDestroyRemovesItsObjectAfterItsDelay) {
  eng::Object& spark = world.CreateObject("Spark");
  spark.AddComponent<SelfDestroy>().m_Delay = 0.5f;
  eng::Ref<eng::Object> ref(&spark);
  // 0.5 s is 30 frames. After 29 the object must still be there, and after 32 it must be gone,
  // which leaves room for the frame in which the removal takes effect.
  Frames(29);
  EXPECT_TRUE(ref);
  Frames(3);
  EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace game
