// Controller semantics: triggers, parameters, play and cross-fade, speed, and the poses applied.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace {

// Gives each test a Worker object with child parts and an Animator whose states and transitions
// are set up as plain data. The tests send requests to the Animator, step it by hand and read back
// its state, time and pose.
class AnimatorFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // The batch holds creation hooks back until SetUp returns, so the Animator is created with its
    // states, transitions and child parts already in place.
    eng::World::CreationBatch batch(world);
    root = &world.CreateObject("Worker");
    body = &world.CreateObject("Body", root);
    body->GetTransform().SetLocalPosition({0, 1, 0});
    world.CreateObject("LegL", root);
    anim = &root->AddComponent<eng::Animator>();
    // The third value is the state's length in seconds. Idle comes first and is what plays before
    // any request. Run names a float parameter that scales its playback, and Construct is the one
    // state that does not loop.
    anim->m_States = {{"Idle", "idle", 2, 1, true, "", 1, {}},
                      {"Walk", "walk", 1, 1, true, "", 1, {}},
                      {"Run", "run", 0.5f, 1, true, "SpeedFactor", 1, {}},
                      {"Happy", "happy", 1, 1, true, "", 1, {}},
                      {"Construct", "grow", 4, 1, false, "", 1, {}}};
    // "Any" matches whatever state is playing, while Walk to Happy can be taken only from Walk.
    // The last entry has no trigger and leaves Happy on exit time, after 1 cycle.
    anim->m_Transitions = {{"Any", "Walk", "Walk", 0.25f, 0, false, 1},
                           {"Any", "Idle", "Idle", 0.1f, 0, false, 1},
                           {"Walk", "Happy", "Happy", 0, 0, false, 1},
                           {"Happy", "Idle", "", 0.2f, 0, true, 1}};
  }
  // Evaluates the Animator directly rather than through world.Frame, so the time that passes is
  // just dt times frames.
  void Step(float dt, int frames = 1) {
    for (int i = 0; i < frames; ++i) anim->Evaluate(dt);
  }
  eng::World world;
  eng::Object* root = nullptr;
  eng::Object* body = nullptr;
  eng::Animator* anim = nullptr;
};

TEST_F(AnimatorFixture, TriggerStaysSetUntilATransitionUsesIt) {
  anim->SetTrigger("Happy");  // no transition from Idle on "Happy"
  Step(0.1f, 5);
  EXPECT_EQ(anim->CurrentStateName(), "Idle");
  EXPECT_TRUE(anim->IsTriggerSet("Happy"));
  anim->SetTrigger("Walk");
  Step(0.1f);
  EXPECT_EQ(anim->CurrentStateName(), "Walk");
  EXPECT_FALSE(anim->IsTriggerSet("Walk")) << "consumed";
  // The evaluation that entered Walk did not go on to Happy, although that trigger was set. The
  // next one takes the transition, even though only 0.01 s has passed.
  Step(0.01f);
  EXPECT_EQ(anim->CurrentStateName(), "Happy") << "the latched trigger fires once a transition wants it";
  EXPECT_FALSE(anim->IsTriggerSet("Happy"));
}

TEST_F(AnimatorFixture, ResetClearsALatchedTrigger) {
  anim->SetTrigger("Walk");
  anim->ResetTrigger("Walk");
  Step(0.1f);
  EXPECT_EQ(anim->CurrentStateName(), "Idle");
}

TEST_F(AnimatorFixture, TriggerIntoThePlayingStateIsUsedUpWithoutRestarting) {
  // Half a cycle plus 0.1 s of a 1 s state puts t near 0.6. A restart would drop the time to near
  // 0, so the greater-than check below tells carrying on from starting over.
  anim->Play("Walk", 0, 0.5f);
  Step(0.1f);
  float t = anim->NormalizedTime();
  anim->SetTrigger("Walk");
  Step(0.1f);
  EXPECT_FALSE(anim->IsTriggerSet("Walk"));
  EXPECT_GT(anim->NormalizedTime(), t);
  EXPECT_FALSE(anim->IsInTransition());
}

TEST_F(AnimatorFixture, ExitTimeTransitionLeavesAfterOneCycle) {
  anim->Play("Happy");
  // Three steps reach 0.75 of the 1 s cycle, short of the exit time of 1. The next 0.3 s passes it
  // at 1.05.
  Step(0.25f, 3);
  EXPECT_EQ(anim->CurrentStateName(), "Happy");
  Step(0.3f);
  EXPECT_EQ(anim->CurrentStateName(), "Idle");
}

TEST_F(AnimatorFixture, CrossFadeDurationIsAFractionOfTheCurrentStateAndOffsetStartsTheTarget) {
  anim->Play("Idle");  // 2 s long
  Step(0.1f);
  anim->CrossFade("Walk", 0.5f, 0, 0.25f);  // 1 s of fade, Walk from a quarter
  EXPECT_EQ(anim->CurrentStateName(), "Idle") << "requests wait for the next evaluation";
  // A step of zero length applies the waiting request without advancing time, so the start offset
  // can be read back unchanged.
  Step(0.f);
  EXPECT_EQ(anim->CurrentStateName(), "Walk");
  EXPECT_NEAR(anim->NormalizedTime(), 0.25f, 1e-5f);
  EXPECT_TRUE(anim->IsInTransition());
  EXPECT_EQ(anim->PreviousStateName(), "Idle");
  // 0.5 s is half of the 1 s fade. The extra 0.01 s in the next step takes the total safely past
  // the end despite rounding.
  Step(0.5f);
  EXPECT_NEAR(anim->TransitionProgress(), 0.5f, 1e-4f);
  Step(0.51f);
  EXPECT_FALSE(anim->IsInTransition());
}

struct SpeedCase {
  float controllerSpeed;
  float speedFactor;
  float expectedAfterOneSecond;  // normalised time of "Run" (0.5 s long)
};
class AnimatorSpeed : public AnimatorFixture, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(AnimatorSpeed, PlaybackScalesByControllerSpeedAndSpeedFactor) {
  anim->SetSpeed(GetParam().controllerSpeed);
  anim->SetFloat("SpeedFactor", GetParam().speedFactor);
  anim->Play("Run");
  Step(0.25f, 4);
  EXPECT_NEAR(anim->NormalizedTime(), GetParam().expectedAfterOneSecond, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Table, AnimatorSpeed,
                         ::testing::Values(SpeedCase{1, 1, 2}, SpeedCase{1, 0.5f, 1}, SpeedCase{0.5f, 1, 1},
                                           SpeedCase{0, 1, 0}, SpeedCase{1, 0, 0}));

TEST_F(AnimatorFixture, ScrubbedStateAtTheEndWithSpeedZeroHoldsItsLastPose) {
  // "Construct" grows the whole model; with no "Model" child it poses nothing, so read the pose.
  anim->SetSpeed(0);
  // With speed 0 the steps add nothing, so the start time given to Play is the whole progress.
  // Several steps show that the ended state neither wraps to 0 nor leaves.
  anim->Play("Construct", 0, 1.0f);
  Step(0.5f, 3);
  EXPECT_EQ(anim->CurrentStateName(), "Construct");
  EXPECT_FLOAT_EQ(anim->NormalizedTime(), 1.f);
  EXPECT_NEAR(anim->CurrentPose()[eng::PosePart::Model].scale.y, 1.f, 1e-4f);
  // Playing the same state again with another start time moves it back: half the progress gives
  // half the scale.
  anim->Play("Construct", 0, 0.5f);
  Step(0.1f);
  EXPECT_NEAR(anim->CurrentPose()[eng::PosePart::Model].scale.y, 0.5f, 1e-4f);
}

TEST_F(AnimatorFixture, PoseMovesNamedPartsFromTheirRestPlacement) {
  anim->Play("Happy", 0, 0.5f);  // the top of the jump
  anim->SetSpeed(0);
  Step(0.1f);
  // Body rests at y = 1, so the jump has to add more than 0.2 to that.
  EXPECT_GT(body->GetTransform().LocalPosition().y, 1.2f);
  // Poses are offsets from the rest placement, not from the last position. If they added up, Body
  // would stay near the height of the jump.
  anim->Play("Idle", 0, 0);
  Step(0.1f);
  EXPECT_NEAR(body->GetTransform().LocalPosition().y, 1.f, 0.05f) << "back near rest";
}

TEST_F(AnimatorFixture, UnknownStateWarnsAndKeepsPlaying) {
  eng::LogCapture log;
  // Two requests for the same unknown name must log one warning between them and leave the current
  // state alone.
  anim->Play("Dance");
  anim->Play("Dance");
  Step(0.1f);
  EXPECT_EQ(anim->CurrentStateName(), "Idle");
  EXPECT_EQ(log.Count(eng::LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains("Dance", eng::LogLevel::Warning));
}

// A take-off: the flame under a ship shows only while the state that lights it plays, whether it
// was authored on or off, and goes out again in any other state.
TEST(AnimatorShownObjects, AStateShowsItsObjectsOnlyWhileItPlays) {
  for (bool authoredOn : {true, false}) {
    SCOPED_TRACE(authoredOn ? "authored on" : "authored off");
    eng::World world;
    eng::Object* flame = nullptr;
    eng::Animator* anim = nullptr;
    {
      eng::World::CreationBatch batch(world);
      eng::Object& ship = world.CreateObject("Ship");
      eng::Object& model = world.CreateObject("Model", &ship);
      flame = &world.CreateObject("Flame", &model);
      flame->SetActive(authoredOn);
      anim = &ship.AddComponent<eng::Animator>();
      eng::AnimatorState idle{"Idle", "none", 1, 1, true, "", 1, {}};
      // No object is called "Missing"; listing it must not keep Flame from being shown.
      eng::AnimatorState takeoff{"Takeoff", "shake", 0.25f, 1, true, "", 1, {"Flame", "Missing"}};
      anim->m_States = {idle, takeoff};
      anim->m_Transitions = {{"Any", "Takeoff", "End", 0, 0, false, 1}, {"Any", "Idle", "Land", 0, 0, false, 1}};
    }
    world.Frame(0.02f);
    EXPECT_FALSE(flame->ActiveSelf()) << "out before the take-off";
    anim->SetTrigger("End");
    world.Frame(0.02f);
    EXPECT_EQ(anim->CurrentStateName(), "Takeoff");
    EXPECT_TRUE(flame->ActiveSelf());
    world.Frame(0.05f);
    // Model was left at the origin, so any other position comes from the pose.
    EXPECT_NE(world.Find("Ship/Model")->GetTransform().LocalPosition(), glm::vec3(0)) << "the model trembles";
    anim->SetTrigger("Land");
    world.Frame(0.02f);
    EXPECT_FALSE(flame->ActiveSelf());
  }
}

TEST(AnimationStep, WorldEvaluatesAnimatorsEveryFrame) {
  eng::World world;
  eng::Animator* anim = nullptr;
  {
    eng::World::CreationBatch batch(world);
    anim = &world.CreateObject("Spinner").AddComponent<eng::Animator>();
    anim->m_States = {{"Spin", "spin", 1, 1, true, "", 1, {}}};
  }
  // Ten frames of 0.05 s make half of the 1 s cycle. Evaluating twice a frame would give 1, and
  // skipping frames would give less than 0.5.
  for (int i = 0; i < 10; ++i) world.Frame(0.05f);
  EXPECT_NEAR(anim->NormalizedTime(), 0.5f, 1e-3f);
}

}  // namespace
