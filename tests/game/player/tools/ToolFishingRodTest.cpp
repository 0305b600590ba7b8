// The fishing rod against a recording grinder: one grind hit per cast after the throw, the wait and
// the reeling, the float's flight with the catch, an empty float for a kind without a fishing
// model, and the float taken back when the rod stops or goes.
#include "game/player/tools/Tool_FishingRod.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/data/DataLibrary.h"
#include "engine/data/Template.h"
#include "engine/render/LineRenderer.h"
#include "game/player/tools/Tool_FishingRodStopper.h"
#include "tests/game/player/tools/ToolTestSupport.h"

namespace game {
namespace {

using tools_testing::kDt;
using tools_testing::RecordingGrinder;

// Runs the fishing rod through whole casts against a grinder that records its hits and animation
// calls. The constructor loads templates for the catch, the float and the line, hangs the rod
// under the grinder and gives the phases lengths that are whole numbers of frames. Play notes the
// current frame and starts the rod, and RunTo then advances the world to a frame counted from
// there, so its targets must rise within a test. The tests look at the float, the line and the
// recorded calls at chosen frames of throw, wait, reel and recovery.
class ToolFishingRodTest : public ::testing::Test {
 protected:
  ToolFishingRodTest() {
    eng::DataErrors errors;
    catchTemplate = data.AddTemplate("test_catch", R"({"name": "Catch"})", errors);
    // The float finds the place for its catch by the path ./Hook, so the child's name and that
    // path must change together.
    stopperTemplate = data.AddTemplate("test_float", R"({"name": "Float",
        "components": [{"type": "Tool_FishingRodStopper", "m_CurrencyContainerTr": "./Hook"}],
        "children": [{"name": "Hook", "position": [0, -0.3, 0]}]})", errors);
    lineTemplate = data.AddTemplate("test_line", R"({"name": "Line", "components": [{"type": "LineRenderer"}]})", errors);
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(errors.Empty()) << errors.List().front().ToString();
    fish.m_FishingTemplate = catchTemplate;

    grinder = &world.CreateObject("Grinder").AddComponent<RecordingGrinder>();
    grinder->currency = &fish;
    eng::Object& rodObject = world.CreateObject("Rod", &grinder->GetObject());
    // With the grinder at the origin, this and the tip's own offset put the tip at (0.3, 1.5, 1),
    // the point the line checks expect.
    rodObject.GetTransform().SetLocalPosition({0.3f, 1, 0});
    rod = &rodObject.AddComponent<Tool_FishingRod>();
    eng::Object& tip = world.CreateObject("Tip", &rodObject);
    tip.GetTransform().SetLocalPosition({0, 0.5f, 1});
    rod->m_StartFishingSpot = &tip;
    rod->m_StartDuration = 0.25f;  // 16 frames
    rod->m_LoopDuration = 0.5f;    // 32 frames
    rod->m_EndDuration = 0.25f;    // 16 frames
    // The float leaves halfway through the throw, which leaves 8 of its 16 frames for the flight
    // out.
    rod->m_ThrowLineStartPercent = 0.5f;
    rod->m_FishingDistance = 2;
    rod->m_PlayerStartStateName = "Throw";
    rod->m_PlayerLoopStateName = "Wait";
    rod->m_PlayerEndStateName = "Reel";
    rod->m_PlayerLoopStateCount = 2;
    rod->m_FishingRodStopper = stopperTemplate;
    rod->m_FishingLine = lineTemplate;
    world.Frame(kDt);
  }
  // Shutdown runs while all members still exist. Without it, fish, declared after the world, would
  // be destroyed before the world and the objects in it.
  ~ToolFishingRodTest() override { world.Shutdown(); }

  void Play() {
    // The frame is noted before the rod starts, so hit frames count from the call to Play.
    start = world.GetTime().FrameCount();
    rod->Play(*grinder);
  }
  // Runs until `relative` frames after Play.
  void RunTo(std::uint64_t relative) {
    while (world.GetTime().FrameCount() < start + relative) world.Frame(kDt);
  }
  // Meant for a single Play per test: the subtraction is unsigned, so a hit from before the latest
  // start would wrap to a huge number.
  std::vector<std::uint64_t> RelativeHits() const {
    std::vector<std::uint64_t> out;
    for (std::uint64_t f : grinder->hitFrames) out.push_back(f - start);
    return out;
  }

  // Declared before the world and so destroyed after it, which keeps the templates alive as long
  // as the objects made from them.
  eng::DataLibrary data;
  eng::World world;
  const eng::Template* catchTemplate = nullptr;
  const eng::Template* stopperTemplate = nullptr;
  const eng::Template* lineTemplate = nullptr;
  CurrencyData fish;
  RecordingGrinder* grinder = nullptr;
  Tool_FishingRod* rod = nullptr;
  std::uint64_t start = 0;
};

TEST_F(ToolFishingRodTest, OneHitPerCastAfterThrowWaitAndReelThenHalfASecondOfRecovery) {
  Play();
  RunTo(200);
  // 1 frame of start, 16 of throw, 32 of wait, 16 of reel; then 32 of recovery before the next cast.
  EXPECT_EQ(RelativeHits(), (std::vector<std::uint64_t>{65, 162}));
  // The second recovery ends at 162 + 32 = 194, so at frame 200 a third throw is under way, and it
  // is not counted yet.
  EXPECT_EQ(rod->GetCastCount(), 2);
}

TEST_F(ToolFishingRodTest, TheFloatFliesOutWaitsOnTheSpotAndComesBackWithTheCatch) {
  Play();
  RunTo(8);
  EXPECT_EQ(rod->GetStopperObject(), nullptr) << "the float stays on the rod for the first half of the throw";
  RunTo(10);
  ASSERT_NE(rod->GetStopper(), nullptr);
  ASSERT_NE(rod->GetLine(), nullptr);
  EXPECT_TRUE(rod->GetLine()->GetObject().IsDescendantOf(rod->GetObject()));
  eng::Object* caught = rod->GetStopper()->GetCurrencyObject();
  ASSERT_NE(caught, nullptr);
  EXPECT_FALSE(caught->ActiveSelf()) << "the catch hangs hidden until the reeling";
  EXPECT_EQ(caught->Parent()->Name(), "Hook");
  EXPECT_EQ(caught->GetTransform().LocalPosition(), glm::vec3(0));

  RunTo(30);  // waiting: the float lies on the resource, the line runs from the tip to it
  eng::Object* stopper = rod->GetStopperObject();
  EXPECT_LT(glm::distance(stopper->GetTransform().Position(), grinder->grindablePos), 1e-4f);
  const std::vector<glm::vec3> line = rod->GetLine()->Positions();
  ASSERT_EQ(line.size(), 2u);
  EXPECT_LT(glm::distance(line[0], glm::vec3(0.3f, 1.5f, 1)), 1e-4f);
  EXPECT_LT(glm::distance(line[1], grinder->grindablePos), 1e-4f);
  // The waiting state plays its two cycles over the wait.
  EXPECT_EQ(grinder->LastAnimIn(start + 30)->state, "Wait");
  // Two cycles over 32 frames make 16 frames a cycle. Frame 24 is 8 frames past the 16 of the
  // throw, half a cycle.
  EXPECT_NEAR(grinder->LastAnimIn(start + 24)->percent, 0.5f, 1e-4f);

  RunTo(56);  // reeling: the catch shows and the float arcs up on its way back
  EXPECT_TRUE(caught->ActiveSelf());
  EXPECT_GT(stopper->GetTransform().Position().y, 0.1f);
  RunTo(64);  // the end of the reel: the catch lands half the fishing distance behind the grinder
  EXPECT_LT(glm::distance(stopper->GetTransform().Position(), glm::vec3(0, 0, -1)), 1e-3f);
  // Runs from the float's landing place to the tip; the float's up axis must point along it.
  const glm::vec3 towardsTip = glm::normalize(glm::vec3(0.3f, 1.5f, 1) - glm::vec3(0, 0, -1));
  EXPECT_GT(glm::dot(stopper->GetTransform().Up(), towardsTip), 0.999f) << "the float hangs from the line";

  RunTo(66);  // the hit: float and line are gone
  EXPECT_EQ(grinder->hitFrames.size(), 1u);
  EXPECT_FALSE(rod->GetStopperObject());
  EXPECT_FALSE(rod->GetLine());
  EXPECT_TRUE(world.FindAll<Tool_FishingRodStopper>().empty());
  EXPECT_TRUE(world.FindAll<eng::LineRenderer>().empty());
  // The newest animation call is the recovery's, made once the hit has landed.
  EXPECT_TRUE(grinder->anims.back().crossFade) << "the recovery blends back into the throw";
  EXPECT_EQ(grinder->anims.back().state, "Throw");
}

TEST_F(ToolFishingRodTest, AKindWithoutFishingModelIsFishedWithAnEmptyFloat) {
  CurrencyData plain;
  grinder->currency = &plain;
  Play();
  RunTo(30);
  ASSERT_NE(rod->GetStopper(), nullptr);
  EXPECT_EQ(rod->GetStopper()->GetCurrencyObject(), nullptr);
  RunTo(70);
  EXPECT_EQ(grinder->hitFrames.size(), 1u);

  // Frame 70 lies in the recovery after the hit at 65, so the second cast runs from its start
  // without a currency.
  grinder->currency = nullptr;  // nothing left to fish: still an empty float, still a hit per cast
  RunTo(200);
  EXPECT_EQ(grinder->hitFrames.size(), 2u);
}

TEST_F(ToolFishingRodTest, AFloatThatLeavesAtTheEndOfTheThrowLandsOnTheSpot) {
  rod->m_ThrowLineStartPercent = 1;
  Play();
  RunTo(15);
  EXPECT_EQ(rod->GetStopperObject(), nullptr);
  RunTo(16);
  ASSERT_NE(rod->GetStopperObject(), nullptr);
  const glm::vec3 p = rod->GetStopperObject()->GetTransform().Position();
  // Leaving at 1 gives the flight 1 - 1 = 0 of the throw, and dividing by that share would yield
  // NaN or infinity.
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
  EXPECT_LT(glm::distance(p, grinder->grindablePos), 1e-4f);
  RunTo(70);
  EXPECT_EQ(grinder->hitFrames.size(), 1u);
}

TEST_F(ToolFishingRodTest, StoppingOrDestroyingTheRodTakesTheFloatAndTheLineBack) {
  Play();
  RunTo(30);
  ASSERT_NE(rod->GetStopperObject(), nullptr);
  rod->Stop();
  // Stop gets two frames to clear the float and line away, whereas hiding the grinder below must
  // do it at once.
  RunTo(32);
  EXPECT_TRUE(world.FindAll<Tool_FishingRodStopper>().empty());
  EXPECT_TRUE(world.FindAll<eng::LineRenderer>().empty());
  RunTo(200);
  EXPECT_TRUE(grinder->hitFrames.empty()) << "a cast cut short yields nothing";

  Play();
  RunTo(30);
  ASSERT_NE(rod->GetStopperObject(), nullptr);
  grinder->GetObject().SetActive(false);  // the astronaut is hidden mid-cast
  EXPECT_TRUE(world.FindAll<Tool_FishingRodStopper>().empty());
  grinder->GetObject().SetActive(true);
  // Hiding came at frame 30 and start is unchanged, so this is about 30 frames into the new cast,
  // when its float is out.
  RunTo(60);
  ASSERT_NE(rod->GetStopperObject(), nullptr) << "shown again, the rod casts anew";
  world.Destroy(rod->GetObject());
  world.Frame(kDt);
  world.Frame(kDt);
  EXPECT_TRUE(world.FindAll<Tool_FishingRodStopper>().empty()) << "the float does not outlive its rod";
  // The list is never cleared, so this covers all three casts: the stopped one, the hidden one and
  // the one cut off by destroying the rod.
  EXPECT_TRUE(grinder->hitFrames.empty());
}

TEST_F(ToolFishingRodTest, TheRodsOwnAnimationFollowsTheCast) {
  eng::Animator* animator = nullptr;
  {
    eng::World::CreationBatch batch(world);
    animator = &rod->GetObject().AddComponent<eng::Animator>();
    for (const char* name : {"Cast", "Hold", "Pull"}) {
      eng::AnimatorState state;
      state.m_Name = name;
      animator->m_States.push_back(state);
    }
  }
  rod->m_Animator = animator;
  // These names belong to the rod's own animator and differ from the grinder's Throw, Wait and
  // Reel, so the two sets cannot be mistaken for each other.
  rod->m_FishingRodStartStateName = "Cast";
  rod->m_FishingRodLoopStateName = "Hold";
  rod->m_FishingRodEndStateName = "Pull";
  Play();
  RunTo(10);
  EXPECT_EQ(animator->CurrentStateName(), "Cast");
  RunTo(30);
  EXPECT_EQ(animator->CurrentStateName(), "Hold");
  RunTo(56);
  EXPECT_EQ(animator->CurrentStateName(), "Pull");
  RunTo(66);
  // During the blend the animator already reports the state it is heading for, so the name alone
  // would not show that a transition is running.
  EXPECT_EQ(animator->CurrentStateName(), "Cast");
  EXPECT_TRUE(animator->IsInTransition()) << "it blends back over the recovery";
}

}  // namespace
}  // namespace game
