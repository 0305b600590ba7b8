// The transformations structures play when their state changes: the immediate rule, the timing of
// the animated plays, post transformations, and the kinds that switch objects, states and materials.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialData.h"
#include "engine/render/MeshRenderer.h"
#include "game/world/revive/Transformation_BlendShape.h"
#include "game/world/revive/Transformation_Color.h"
#include "game/world/revive/Transformation_ColorCutoff.h"
#include "game/world/revive/Transformation_DisableObjects.h"
#include "game/world/revive/Transformation_EnableObjects.h"
#include "game/world/revive/Transformation_PlayAnimState.h"
#include "game/world/revive/Transformation_PlayAnimTrigger.h"
#include "game/world/revive/Transformation_Scale.h"
#include "game/world/revive/Transformation_ShaderParameter.h"
#include "game/world/revive/Transformation_SwapMat.h"
#include "game/world/revive/Transformation_SwapModel.h"

namespace game {
namespace {

// Frames of 0.025 s against durations of 0.1 s: t goes 0.25, 0.5, 0.75, 1 with no rounding.
constexpr float kDt = 0.025f;
// Four frames long. Play itself takes the first step, to t = 0.25, so Frames(3) brings t to 1 and
// a fourth frame ends the play.
constexpr float kDuration = 0.1f;

class TransformationTest : public ::testing::Test {
 protected:
  // One frame runs before any test body, so Play finds a frame time of kDt. The 0.25 expected
  // straight after a play, 0.025 / 0.1, rests on it.
  TransformationTest() { world.Frame(kDt); }  // the frame time a play reads

  // Setup runs after the component is added but inside the batch, so its fields are in place for
  // the kinds that act on creation: the cutoff greys its renderers, the shader parameter writes
  // its old value, and the model swap hides the new model. Setting those fields after Make returns
  // would be too late for them.
  template <class T>
  T& Make(const std::string& name, const std::function<void(T&)>& setup = {}) {
    eng::World::CreationBatch batch(world);
    T& t = world.CreateObject(name).AddComponent<T>();
    if (setup) setup(t);
    return t;
  }
  // Each renderer gets one material of its own in slot 0, so changing one does not show on
  // another, and slots above 0 do not exist unless a test adds them.
  eng::MeshRenderer& Renderer(const std::string& name) {
    auto& r = world.CreateObject(name).AddComponent<eng::MeshRenderer>();
    r.SetSharedMaterial(0, std::make_shared<eng::Material>("Lit", name));
    return r;
  }
  eng::Animator& AnimatorWith(const std::vector<std::string>& states) {
    eng::World::CreationBatch batch(world);
    auto& a = world.CreateObject("Anim").AddComponent<eng::Animator>();
    for (const auto& s : states) {
      eng::AnimatorState state;
      state.m_Name = s;
      state.m_Loop = false;
      a.m_States.push_back(state);
    }
    return a;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(kDt);
  }

  eng::World world;
};

Transformation_Color::ColorSet ColorSet(const std::string& _Name, const glm::vec4& _To) {
  Transformation_Color::ColorSet set;
  set.m_ColorName = _Name;
  set.m_ToColor = _To;
  return set;
}

// Every animating kind, read through one value that goes from 0 to 1 (or to its end value).
struct TimedKind {
  const char* name;
  std::function<TimedTransformation&(TransformationTest&, eng::Object& target)> make;
  std::function<float(eng::Object& target)> read;  // 0 at the start look, 1 at the end look
};

// Every row puts its transformation on an object of its own and aims it at the target, so a test
// can cover all the kinds through make and read alone.
std::vector<TimedKind> TimedKinds() {
  return {
      {"Scale",
       [](TransformationTest&, eng::Object& target) -> TimedTransformation& {
         auto& t = target.GetWorld().CreateObject("Scale").AddComponent<Transformation_Scale>();
         // m_HasOld is not set here, so the blend starts from the target's own scale, and zeroing
         // that first makes the scale equal to the blend value.
         target.GetTransform().SetLocalScale(glm::vec3(0));
         t.m_Transforms = {eng::Ref<eng::Object>(&target)};
         t.m_ToScale = glm::vec3(1);
         t.m_Duration = kDuration;
         return t;
       },
       [](eng::Object& target) { return target.GetTransform().LocalScale().x; }},
      {"BlendShape",
       [](TransformationTest&, eng::Object& target) -> TimedTransformation& {
         auto& r = target.GetOrAddComponent<eng::MeshRenderer>();
         auto& t = target.GetWorld().CreateObject("Blend").AddComponent<Transformation_BlendShape>();
         t.m_SMRenderers = {eng::Ref<eng::MeshRenderer>(&r)};
         t.m_BlendShapeIndex = 2;
         // The weight runs from 0 to 100; dividing by 100 on reading brings it to the common
         // range, so a weight of 25 reads as 0.25.
         t.m_BlendShapeValue = 100;
         t.m_Duration = kDuration;
         return t;
       },
       [](eng::Object& target) { return target.GetComponent<eng::MeshRenderer>()->MorphWeight(2) / 100; }},
      {"Color",
       [](TransformationTest&, eng::Object& target) -> TimedTransformation& {
         auto& r = target.GetOrAddComponent<eng::MeshRenderer>();
         r.OwnMaterial().SetColor("_EmissionColor", glm::vec4(0, 0, 0, 1));
         auto& t = target.GetWorld().CreateObject("Color").AddComponent<Transformation_Color>();
         t.m_Renderers = {eng::Ref<eng::MeshRenderer>(&r)};
         t.m_ColorSets = {ColorSet("_EmissionColor", glm::vec4(1, 0, 0, 1))};
         t.m_AnimDuration = kDuration;
         return t;
       },
       [](eng::Object& target) { return target.GetComponent<eng::MeshRenderer>()->OwnMaterial().GetColor("_EmissionColor").x; }},
      {"ColorCutoff",
       [](TransformationTest&, eng::Object& target) -> TimedTransformation& {
         auto& r = target.GetOrAddComponent<eng::MeshRenderer>();
         // The cutoff is written to the renderers when the component is created, so m_Renderers
         // must be filled before the batch closes. Without the batch the list would still be empty
         // then, and the start value of 0 would not be set.
         eng::World::CreationBatch batch(target.GetWorld());
         auto& t = target.GetWorld().CreateObject("Cutoff").AddComponent<Transformation_ColorCutoff>();
         t.m_Renderers = {eng::Ref<eng::MeshRenderer>(&r)};
         t.m_AnimDuration = kDuration;
         return t;
       },
       [](eng::Object& target) { return target.GetComponent<eng::MeshRenderer>()->OwnMaterial().GetFloat("_ColorCutoff"); }},
  };
}

TEST_F(TransformationTest, ImmediatePlaysShowTheEndLookAtOnce) {
  for (const TimedKind& kind : TimedKinds()) {
    for (bool alwaysImmediate : {false, true}) {
      SCOPED_TRACE(std::string(kind.name) + (alwaysImmediate ? " always immediate" : " immediate play"));
      eng::Object& target = world.CreateObject("Target");
      TimedTransformation& t = kind.make(*this, target);
      t.m_AlwaysImmediate = alwaysImmediate;
      EXPECT_FLOAT_EQ(kind.read(target), 0) << "starts at the start look";
      // The two passes reach the immediate rule by different routes: Play(true) with the flag off,
      // then Play(false) with the flag on. Each has a fresh target, because the last one already
      // shows the end look.
      t.Play(/*_Immediate=*/!alwaysImmediate);
      EXPECT_FLOAT_EQ(kind.read(target), 1);
      EXPECT_FALSE(t.IsPlaying());
    }
  }
}

TEST_F(TransformationTest, AnimatedPlaysBlendFromThePlayFrameAndEndExactly) {
  for (const TimedKind& kind : TimedKinds()) {
    SCOPED_TRACE(kind.name);
    eng::Object& target = world.CreateObject("Target");
    TimedTransformation& t = kind.make(*this, target);
    t.Play(false);
    // The first blend is applied in the frame of the play, already advanced by that frame's time.
    EXPECT_FLOAT_EQ(kind.read(target), 0.25f);
    Frames(1);
    EXPECT_FLOAT_EQ(kind.read(target), 0.5f);
    // These two frames take t through 0.75 to 1. Ending is a separate step, so a play of four
    // frames' length blends in Play and in the next three frames, and stops in the fourth.
    Frames(2);
    EXPECT_FLOAT_EQ(kind.read(target), 1.0f);
    EXPECT_TRUE(t.IsPlaying()) << "t reached 1 in this frame; the end is taken on the next one";
    Frames(1);
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_FLOAT_EQ(kind.read(target), 1.0f);
  }
}

TEST_F(TransformationTest, ZeroDurationEndsOnTheNextFrame) {
  eng::Object& target = world.CreateObject("Target");
  auto& t = Make<Transformation_Scale>("Scale", [&](Transformation_Scale& s) {
    s.m_Transforms = {eng::Ref<eng::Object>(&target)};
    s.m_HasOld = true;
    // With the old scale at 0, a blend stuck at its start would leave 0, so reading 2 in the play
    // frame shows that a zero duration counts as t = 1.
    s.m_OldScale = glm::vec3(0);
    s.m_ToScale = glm::vec3(2);
    s.m_Duration = 0;
  });
  t.Play(false);
  EXPECT_FLOAT_EQ(target.GetTransform().LocalScale().x, 2) << "no division by zero: the blend is at its end";
  EXPECT_TRUE(t.IsPlaying());
  Frames(1);
  EXPECT_FALSE(t.IsPlaying());
}

TEST_F(TransformationTest, AnAnimatedPlayOnAHiddenObjectShowsTheEndLook) {
  // A routine cannot run on an inactive object; the play must not be lost for all that.
  eng::Object& target = world.CreateObject("Target");
  eng::Object& holder = world.CreateObject("HiddenHolder");
  auto& t = Make<Transformation_Scale>("Scale", [&](Transformation_Scale& s) {
    s.m_Transforms = {eng::Ref<eng::Object>(&target)};
    s.m_ToScale = glm::vec3(3);
    s.m_Duration = kDuration;
  });
  // It is the parent that is switched off: the transformation's own flag is untouched, yet it is
  // inactive through its holder. The target stays outside the holder.
  t.GetObject().SetParent(&holder);
  holder.SetActive(false);
  t.Play(false);
  EXPECT_FLOAT_EQ(target.GetTransform().LocalScale().x, 3);
  EXPECT_FALSE(t.IsPlaying());
}

TEST_F(TransformationTest, CurvesAreClampedExceptForTheColourCutoff) {
  // A curve that overshoots to 2 halfway.
  const eng::Curve overshoot({{0, 0, 0, 0}, {0.5f, 2, 0, 0}, {1, 1, 0, 0}});
  eng::Object& target = world.CreateObject("Target");
  auto& scale = Make<Transformation_Scale>("Scale", [&](Transformation_Scale& s) {
    s.m_Transforms = {eng::Ref<eng::Object>(&target)};
    s.m_HasOld = true;
    s.m_OldScale = glm::vec3(1);
    s.m_ToScale = glm::vec3(3);
    // At this point the curve gives 2. Clamped to 1, the scale is 1 + (3 - 1) * 1 = 3; unclamped
    // it would be 1 + (3 - 1) * 2 = 5.
    s.m_Duration = 2 * kDt;  // t = 0.5 in the play frame
    s.m_Curve = overshoot;
  });
  auto& renderer = Renderer("Renderer");
  auto& cutoff = Make<Transformation_ColorCutoff>("Cutoff", [&](Transformation_ColorCutoff& c) {
    c.m_Renderers = {eng::Ref<eng::MeshRenderer>(&renderer)};
    c.m_AnimDuration = 2 * kDt;
    c.m_AnimCurve = overshoot;
  });
  scale.Play(false);
  cutoff.Play(false);
  EXPECT_FLOAT_EQ(target.GetTransform().LocalScale().x, 3) << "never past the target scale";
  EXPECT_FLOAT_EQ(renderer.OwnMaterial().GetFloat("_ColorCutoff"), 2) << "the cutoff follows the curve as drawn";
  Frames(2);
  EXPECT_FLOAT_EQ(renderer.OwnMaterial().GetFloat("_ColorCutoff"), 1);
}

TEST_F(TransformationTest, ScaleStartsFromTheOldScaleOrFromEachTargetsOwn) {
  eng::Object& a = world.CreateObject("A");
  eng::Object& b = world.CreateObject("B");
  a.GetTransform().SetLocalScale(glm::vec3(1));
  b.GetTransform().SetLocalScale(glm::vec3(3));
  for (bool hasOld : {false, true}) {
    SCOPED_TRACE(hasOld ? "old scale" : "own scale");
    // The previous pass left both scales changed, so they are put back. Its transformation has not
    // finished, but no frame runs in this test, so it cannot move them again.
    a.GetTransform().SetLocalScale(glm::vec3(1));
    b.GetTransform().SetLocalScale(glm::vec3(3));
    auto& t = Make<Transformation_Scale>("Scale", [&](Transformation_Scale& s) {
      s.m_Transforms = {eng::Ref<eng::Object>(&a), eng::Ref<eng::Object>(&b)};
      s.m_HasOld = hasOld;
      s.m_OldScale = glm::vec3(5);
      s.m_ToScale = glm::vec3(5);
      s.m_Duration = kDuration;
    });
    t.Play(false);
    // A quarter of the way to 5, A goes from 1 to 1 + 4 * 0.25 = 2 and B from 3 to 3 + 2 * 0.25 =
    // 3.5. With an old scale of 5, start and end are equal and both jump to 5.
    EXPECT_FLOAT_EQ(a.GetTransform().LocalScale().x, hasOld ? 5 : 2);
    EXPECT_FLOAT_EQ(b.GetTransform().LocalScale().x, hasOld ? 5 : 3.5f);
  }
}

TEST_F(TransformationTest, PostTransformationsFollowTheirParentsPlay) {
  eng::Object& target = world.CreateObject("Target");
  eng::Object& post = world.CreateObject("PostTarget");
  // Builds a blend shape whose post container holds a scale with its own duration. The post alone
  // moves PostTarget, so that object's scale tells whether and how far the post play has run.
  auto makePair = [&](const std::string& name) -> Transformation_BlendShape& {
    auto& r = target.GetOrAddComponent<eng::MeshRenderer>();
    eng::World::CreationBatch batch(world);
    eng::Object& container = world.CreateObject(name + "Post");
    auto& p = container.AddComponent<Transformation_Scale>();
    p.m_Transforms = {eng::Ref<eng::Object>(&post)};
    p.m_HasOld = true;
    p.m_OldScale = glm::vec3(0);
    p.m_ToScale = glm::vec3(1);
    p.m_Duration = kDuration;
    auto& b = world.CreateObject(name).AddComponent<Transformation_BlendShape>();
    b.m_SMRenderers = {eng::Ref<eng::MeshRenderer>(&r)};
    b.m_Duration = kDuration;
    b.m_HasPostTransfos = true;
    b.m_PostTransfosContainer.Reset(&container);
    return b;
  };
  post.GetTransform().SetLocalScale(glm::vec3(0));
  makePair("Immediate").Play(true);
  EXPECT_FLOAT_EQ(post.GetTransform().LocalScale().x, 1) << "an immediate play plays its post transformations immediately";

  // 0.5 is a marker that neither the end look (1) nor a first blend (0.25) would leave, so it
  // shows whether the post play has started.
  post.GetTransform().SetLocalScale(glm::vec3(0.5f));
  makePair("Animated").Play(false);
  // Three frames bring the parent's t to 1 but do not end it. The fourth ends it and starts the
  // post play in the same frame, whose first step from the old scale of 0 gives 0.25.
  Frames(3);
  EXPECT_FLOAT_EQ(post.GetTransform().LocalScale().x, 0.5f) << "nothing before the routine ends";
  Frames(1);
  EXPECT_FLOAT_EQ(post.GetTransform().LocalScale().x, 0.25f) << "then animated, from its own first frame";
}

TEST_F(TransformationTest, StopFreezesScalesButColoursRunOn) {
  eng::Object& target = world.CreateObject("Target");
  auto& scale = Make<Transformation_Scale>("Scale", [&](Transformation_Scale& s) {
    s.m_Transforms = {eng::Ref<eng::Object>(&target)};
    s.m_HasOld = true;
    s.m_ToScale = glm::vec3(1);
    s.m_Duration = kDuration;
  });
  auto& renderer = Renderer("Renderer");
  auto& cutoff = Make<Transformation_ColorCutoff>("Cutoff", [&](Transformation_ColorCutoff& c) {
    c.m_Renderers = {eng::Ref<eng::MeshRenderer>(&renderer)};
    c.m_AnimDuration = kDuration;
  });
  scale.Play(false);
  cutoff.Play(false);
  scale.Stop();
  cutoff.Stop();
  // Both plays took their first step before Stop, so both stood at 0.25. Five frames are one more
  // than a full play needs: the scale must still be at 0.25, while the cutoff must have run on to
  // 1.
  Frames(5);
  EXPECT_FLOAT_EQ(target.GetTransform().LocalScale().x, 0.25f);
  EXPECT_FLOAT_EQ(renderer.OwnMaterial().GetFloat("_ColorCutoff"), 1);
}

TEST_F(TransformationTest, ColourCutoffStartsGreyWhenCreated) {
  auto& renderer = Renderer("Renderer");
  Make<Transformation_ColorCutoff>("Cutoff", [&](Transformation_ColorCutoff& c) { c.m_Renderers = {eng::Ref<eng::MeshRenderer>(&renderer)}; });
  EXPECT_FLOAT_EQ(renderer.OwnMaterial().GetFloat("_ColorCutoff"), 0);
}

TEST_F(TransformationTest, ColourPlaysStartAgainFromTheFirstCapturedColours) {
  auto& a = Renderer("A");
  auto& b = Renderer("B");
  // One start is black and one blue, since a shared start colour would give both the same blend.
  // At 0.25 towards white, black becomes (0.25, 0.25, 0.25) and blue (0.25, 0.25, 1), as its blue
  // is already at the goal.
  a.OwnMaterial().SetColor(glm::vec4(0, 0, 0, 1));
  b.OwnMaterial().SetColor(glm::vec4(0, 0, 1, 1));
  auto& t = Make<Transformation_Color>("Color", [&](Transformation_Color& c) {
    c.m_Renderers = {eng::Ref<eng::MeshRenderer>(&a), eng::Ref<eng::MeshRenderer>(&b)};
    c.m_ColorSets = {ColorSet("_Color", glm::vec4(1))};
    c.m_AnimDuration = kDuration;
  });
  // This first play captures the start colours, then shows white. Capturing again on a later play
  // would take white as the start, and no blend would be visible.
  t.Play(true);
  EXPECT_EQ(a.OwnMaterial().Color(), glm::vec4(1));
  for (int play = 0; play < 3; ++play) {
    t.Play(false);
    // Each renderer blends from its own captured colour, not from the white it shows now.
    EXPECT_EQ(a.OwnMaterial().Color(), glm::vec4(0.25f, 0.25f, 0.25f, 1));
    EXPECT_EQ(b.OwnMaterial().Color(), glm::vec4(0.25f, 0.25f, 1, 1));
    Frames(4);
    EXPECT_EQ(b.OwnMaterial().Color(), glm::vec4(1));
  }
  EXPECT_EQ(t.m_ColorSets[0].m_FromColors.size(), 2u) << "one start colour per renderer, however often it plays";
}

TEST_F(TransformationTest, ObjectSwitchesIgnoreMissingEntries) {
  eng::Object& rubble = world.CreateObject("Rubble");
  eng::Object& lights = world.CreateObject("Lights");
  lights.SetActive(false);
  eng::Object& gone = world.CreateObject("Gone");
  auto& disable = Make<Transformation_DisableObjects>("Disable", [&](Transformation_DisableObjects& d) {
    d.m_Objects = {eng::Ref<eng::Object>(&rubble), eng::Ref<eng::Object>(&gone), eng::Ref<eng::Object>()};
  });
  auto& enable = Make<Transformation_EnableObjects>("Enable", [&](Transformation_EnableObjects& e) {
    // The empty entry comes first, so the lights are reached only if the loop goes on past it.
    e.m_NewObjects = {eng::Ref<eng::Object>(), eng::Ref<eng::Object>(&lights)};
  });
  world.Destroy(gone);
  for (bool immediate : {false, true}) {
    rubble.SetActive(true);
    lights.SetActive(false);
    disable.Play(immediate);
    enable.Play(immediate);
    EXPECT_FALSE(rubble.ActiveSelf());
    EXPECT_TRUE(lights.ActiveSelf());
  }
}

TEST_F(TransformationTest, AnimStatesStartAtTheEndFrozenWhenImmediate) {
  struct Case {
    bool immediate;
    bool alwaysImmediate;
    float time;
    float speed;
  };
  // Either flag gives time 1 and speed 0, the end pose held still; with both off the state runs
  // from 0 at speed 1.
  for (const Case& c : {Case{false, false, 0, 1}, Case{true, false, 1, 0}, Case{false, true, 1, 0}}) {
    SCOPED_TRACE(::testing::Message() << "immediate " << c.immediate << " always " << c.alwaysImmediate);
    eng::Animator& anim = AnimatorWith({"Dead", "Open"});
    auto& t = Make<Transformation_PlayAnimState>("State", [&](Transformation_PlayAnimState& s) {
      s.m_Animators = {eng::Ref<eng::Animator>(&anim)};
      s.m_StateName = "Open";
      s.m_AlwaysImmediate = c.alwaysImmediate;
    });
    t.Play(c.immediate);
    EXPECT_FLOAT_EQ(anim.Speed(), c.speed);
    // Evaluating with no time lets the animator enter the requested state without advancing, so
    // the start time can be read exactly. "Open" is second in the list, so resting in the first
    // state would not pass.
    anim.Evaluate(0);
    EXPECT_EQ(anim.CurrentStateName(), "Open");
    EXPECT_FLOAT_EQ(anim.NormalizedTime(), c.time);
  }
}

TEST_F(TransformationTest, AnimTriggersPickTheEndTriggerWhenImmediate) {
  for (bool immediate : {false, true}) {
    eng::Animator& anim = AnimatorWith({"Closed"});
    auto& t = Make<Transformation_PlayAnimTrigger>("Trigger", [&](Transformation_PlayAnimTrigger& p) {
      p.m_Animators = {eng::Ref<eng::Animator>(&anim), eng::Ref<eng::Animator>()};
      p.m_TransitionTrigger = "Open";
      p.m_EndTrigger = "Opened";
    });
    t.Play(immediate);
    // The animator has no transitions and no frame runs, so a set trigger stays set and can be
    // read. Checking both names shows that the other one was left alone.
    EXPECT_EQ(anim.IsTriggerSet("Opened"), immediate);
    EXPECT_EQ(anim.IsTriggerSet("Open"), !immediate);
  }
}

TEST_F(TransformationTest, ShaderParameterSetsTheOldValueAtCreationAndSkipsBadSlots) {
  auto& good = Renderer("Good");
  auto& other = Renderer("Other");
  eng::LogCapture log;
  auto& t = Make<Transformation_ShaderParameter>("Param", [&](Transformation_ShaderParameter& p) {
    p.m_Renderers = {eng::Ref<eng::Renderer>(&good), eng::Ref<eng::Renderer>(&other)};
    p.m_ParameterName = "_ColorCutoff";
    p.m_OldValue = 0.2f;
    p.m_NewValue = 0.9f;
  });
  EXPECT_FLOAT_EQ(good.OwnMaterial().GetFloat("_ColorCutoff"), 0.2f);
  t.Play(false);
  EXPECT_FLOAT_EQ(good.OwnMaterial().GetFloat("_ColorCutoff"), 0.9f);
  EXPECT_FLOAT_EQ(other.OwnMaterial().GetFloat("_ColorCutoff"), 0.9f);

  // Each renderer has one slot, so index 3 is out of range. The play must warn and leave the
  // material list at one entry rather than grow it.
  t.m_MaterialIndex = 3;
  t.Play(true);
  EXPECT_TRUE(log.Contains("material slot 3 is out of range", eng::LogLevel::Warning));
  EXPECT_EQ(good.MaterialCount(), 1u) << "no slot is made up";
}

TEST_F(TransformationTest, SwapMatReplacesTheSetSlotsOnly) {
  auto& r = Renderer("Renderer");
  auto keep = std::make_shared<eng::Material>("Lit", "Keep");
  r.SetSharedMaterials({r.SharedMaterial(0), keep});
  eng::MaterialData alive;
  alive.m_Color = glm::vec4(0, 1, 0, 1);
  eng::MaterialData extra;
  eng::LogCapture log;
  auto& t = Make<Transformation_SwapMat>("Swap", [&](Transformation_SwapMat& s) {
    s.m_Renderers = {eng::Ref<eng::Renderer>(&r)};
    // The entries match slots by position: the first replaces slot 0, the null one leaves slot 1,
    // and the third has no slot on a renderer with two, so it is dropped with a warning.
    s.m_NewMats = {&alive, nullptr, &extra};
  });
  t.Play(false);
  ASSERT_EQ(r.MaterialCount(), 2u);
  EXPECT_EQ(r.SharedMaterial(0)->Color(), glm::vec4(0, 1, 0, 1));
  EXPECT_EQ(r.SharedMaterial(1).get(), keep.get()) << "an empty entry keeps the slot";
  EXPECT_TRUE(log.Contains("has no slot", eng::LogLevel::Warning)) << "the entry beyond the slots is named, not added";
}

TEST_F(TransformationTest, SwapModelShowsTheNewModelAndKeepsTheOldOnlyWhenAsked) {
  for (bool keepOld : {false, true}) {
    for (bool immediate : {false, true}) {
      SCOPED_TRACE(::testing::Message() << "keep " << keepOld << " immediate " << immediate);
      eng::Object& oldModel = world.CreateObject("Wreck");
      eng::Object& newModel = world.CreateObject("Built");
      eng::Animator& anim = AnimatorWith({"Idle", "Build"});
      auto& t = Make<Transformation_SwapModel>("Swap", [&](Transformation_SwapModel& s) {
        s.m_OldModel.Reset(&oldModel);
        s.m_NewModel.Reset(&newModel);
        s.m_NewModelAnims = {eng::Ref<eng::Animator>(&anim)};
        s.m_NewModelStateName = "Build";
        s.m_KeepOld = keepOld;
      });
      EXPECT_FALSE(newModel.ActiveSelf()) << "hidden from creation";
      t.Play(immediate);
      EXPECT_TRUE(newModel.ActiveSelf());
      EXPECT_EQ(oldModel.ActiveSelf(), keepOld);
      // An immediate play holds the new model's animators still at speed 0; an animated one lets
      // them run at speed 1, whether or not the old model is kept.
      EXPECT_FLOAT_EQ(anim.Speed(), immediate ? 0 : 1);
    }
  }
}

}  // namespace
}  // namespace game
