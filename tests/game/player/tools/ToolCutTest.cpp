// The cutting tool against a recording grinder: when its blows land, which frame of the striking
// state the grinder shows at each blow, stopping, and the golden look of its renderers.
#include "game/player/tools/Tool_Cut.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/MaterialData.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/RenderSettings.h"
#include "tests/game/player/tools/ToolTestSupport.h"

namespace game {
namespace {

using tools_testing::kDt;
using tools_testing::RecordingGrinder;

class ToolCutTest : public ::testing::Test {
 protected:
  ToolCutTest() {
    grinder = &world.CreateObject("Grinder").AddComponent<RecordingGrinder>();
    tool = &world.CreateObject("Axe", &grinder->GetObject()).AddComponent<Tool_Cut>();
    tool->m_PlayerStateName = "Grind";
    world.Frame(kDt);  // the blow timing counts from a frame of known length
  }
  ~ToolCutTest() override { world.Shutdown(); }

  // Plays the tool and runs `frames` frames; returns the blow frames counted from the start.
  std::vector<std::uint64_t> Run(int frames) {
    start = world.GetTime().FrameCount();
    tool->Play(*grinder);
    for (int i = 0; i < frames; ++i) world.Frame(kDt);
    std::vector<std::uint64_t> relative;
    for (std::uint64_t f : grinder->hitFrames) relative.push_back(f - start);
    return relative;
  }

  eng::World world;
  RecordingGrinder* grinder = nullptr;
  Tool_Cut* tool = nullptr;
  std::uint64_t start = 0;
};

struct CutCase {
  const char* name;
  std::vector<float> hits;
  float frequency;
  std::vector<std::uint64_t> blowFrames;  // frames after Play, at 64 frames a second
};

TEST_F(ToolCutTest, BlowsLandOnTheHitPointsOncePerPeriodAndShowTheStrikingFrame) {
  const std::vector<CutCase> cases = {
      // One hit point halfway: the first blow after half a period, then one a period.
      {"one hit point", {0.5f}, 1.0f, {32, 96, 160}},
      // Two hit points: the first after a quarter of the cycle, then one every period.
      {"two hit points", {0.25f, 0.75f}, 0.5f, {8, 40, 72, 104, 136}},
      // A hit point at the very start: the approach has no length and the first blow comes at once.
      {"hit at the start", {0.0f}, 1.0f, {1, 65, 129}},
  };
  for (const CutCase& c : cases) {
    SCOPED_TRACE(c.name);
    grinder->hitFrames.clear();
    grinder->anims.clear();
    tool->Stop();
    tool->m_PlayerStateHitPercents = c.hits;
    tool->m_GrindFrequency = c.frequency;
    const std::vector<std::uint64_t> blows = Run(static_cast<int>(c.blowFrames.back()) + 10);
    EXPECT_EQ(blows, c.blowFrames);
    // The frame before each blow shows the hit point it lands on, cycling through the list.
    for (std::size_t b = 0; b < grinder->hitFrames.size(); ++b) {
      if (grinder->hitFrames[b] - 1 == start) continue;  // the blow right after Play has no frame before it
      const RecordingGrinder::AnimCall* shown = grinder->LastAnimIn(grinder->hitFrames[b] - 1);
      ASSERT_NE(shown, nullptr);
      EXPECT_EQ(shown->state, "Grind");
      EXPECT_NEAR(shown->percent, c.hits[b % c.hits.size()], 1e-4f) << "blow " << b;
    }
    for (const RecordingGrinder::AnimCall& a : grinder->anims) {
      EXPECT_GE(a.percent, 0.0f);
      EXPECT_LT(a.percent, 1.0f + 1e-6f);
    }
  }
}

TEST_F(ToolCutTest, TheAnimationMovesForwardThroughOneCyclePerBlow) {
  tool->m_PlayerStateHitPercents = {0.5f};
  tool->m_GrindFrequency = 1;
  Run(96);
  // Between the first and the second blow the state runs from 0.5 through the wrap to 0.5 again.
  const std::uint64_t first = grinder->hitFrames.at(0);
  EXPECT_NEAR(grinder->LastAnimIn(first)->percent, 0.5f + 1.0f / 64, 1e-4f);
  EXPECT_NEAR(grinder->LastAnimIn(first + 31)->percent, 0.0f, 1e-4f);
  EXPECT_NEAR(grinder->LastAnimIn(first + 47)->percent, 0.25f, 1e-4f);
}

TEST_F(ToolCutTest, AnEmptyHitListLandsNoBlowAndSaysSo) {
  eng::LogCapture log;
  tool->m_PlayerStateHitPercents.clear();
  EXPECT_TRUE(Run(200).empty());
  EXPECT_TRUE(log.Contains("m_PlayerStateHitPercents", eng::LogLevel::Error));
  EXPECT_TRUE(tool->IsPlaying());
}

TEST_F(ToolCutTest, StoppingOrDestroyingTheToolEndsTheBlows) {
  tool->m_PlayerStateHitPercents = {0.5f};
  tool->m_GrindFrequency = 0.5f;
  Run(20);
  ASSERT_EQ(grinder->hitFrames.size(), 1u);
  tool->Stop();
  EXPECT_FALSE(tool->IsPlaying());
  for (int i = 0; i < 100; ++i) world.Frame(kDt);
  EXPECT_EQ(grinder->hitFrames.size(), 1u);

  tool->Play(*grinder);
  for (int i = 0; i < 20; ++i) world.Frame(kDt);
  EXPECT_EQ(grinder->hitFrames.size(), 2u) << "playing again starts from the approach";
  world.Destroy(tool->GetObject());
  for (int i = 0; i < 100; ++i) world.Frame(kDt);
  EXPECT_EQ(grinder->hitFrames.size(), 2u);
}

TEST_F(ToolCutTest, AToolHiddenWhileItWorksSwingsAgainWhenShown) {
  tool->m_PlayerStateHitPercents = {0.5f};
  tool->m_GrindFrequency = 0.5f;
  Run(20);
  ASSERT_EQ(grinder->hitFrames.size(), 1u);
  grinder->GetObject().SetActive(false);
  for (int i = 0; i < 100; ++i) world.Frame(kDt);
  EXPECT_EQ(grinder->hitFrames.size(), 1u);
  grinder->GetObject().SetActive(true);
  for (int i = 0; i < 20; ++i) world.Frame(kDt);
  EXPECT_EQ(grinder->hitFrames.size(), 2u);
}

TEST_F(ToolCutTest, AGrinderThatIsGoneEndsTheSwingQuietly) {
  tool->m_PlayerStateHitPercents = {0.5f};
  eng::Object& other = world.CreateObject("Worker");
  auto& worker = other.AddComponent<RecordingGrinder>();
  tool->Play(worker);
  world.Destroy(other);
  for (int i = 0; i < 200; ++i) world.Frame(kDt);
  EXPECT_EQ(tool->RunningRoutineCount(), 0u);
}

class ToolGoldenTest : public ::testing::Test {
 protected:
  ToolGoldenTest() {
    normal.m_Color = glm::vec4(1);
    golden.m_Color = glm::vec4(1, 0.82f, 0.25f, 1);
    eng::World::CreationBatch batch(world);  // the renderer reads its materials when created
    eng::Object& root = world.CreateObject("Pickaxe");
    tool = &root.AddComponent<Tool_Cut>();
    renderer = &world.CreateObject("Model", &root).AddComponent<eng::MeshRenderer>();
    renderer->m_Materials = {&normal, &normal};
    tool->m_Renderers = {{renderer, 1, &normal, &golden}, {renderer, 0, &normal, &golden}};
  }
  ~ToolGoldenTest() override { world.Shutdown(); }

  eng::Material* Slot(std::size_t i) const { return renderer->SharedMaterial(i).get(); }
  eng::Material* Built(const eng::MaterialData& m) { return eng::RenderSettings::Of(world).Models().GetMaterial(m).get(); }

  eng::World world;
  eng::MaterialData normal, golden;
  Tool_Cut* tool = nullptr;
  eng::MeshRenderer* renderer = nullptr;
};

TEST_F(ToolGoldenTest, EveryToolRendererSwitchesItsSlotBetweenGoldAndNormal) {
  tool->SetGolden(true);
  EXPECT_TRUE(tool->IsGolden());
  EXPECT_EQ(Slot(0), Built(golden));
  EXPECT_EQ(Slot(1), Built(golden));
  tool->SetGolden(false);
  EXPECT_EQ(Slot(0), Built(normal));
  EXPECT_EQ(Slot(1), Built(normal));
}

TEST_F(ToolGoldenTest, AMissingSlotOrMaterialIsWarnedAboutAndTheRestStillTurns) {
  eng::LogCapture log;
  tool->m_Renderers.push_back({renderer, 5, &normal, &golden});
  tool->m_Renderers.push_back({nullptr, 0, &normal, &golden});
  tool->m_Renderers.push_back({renderer, 0, &normal, nullptr});
  tool->SetGolden(true);
  EXPECT_TRUE(log.Contains("no material slot 5", eng::LogLevel::Warning));
  EXPECT_TRUE(log.Contains("no renderer or no golden material", eng::LogLevel::Warning));
  EXPECT_EQ(Slot(1), Built(golden));
  EXPECT_EQ(renderer->MaterialCount(), 2u);
}

TEST(ToolSoundTest, VolumeFallsWithDistanceAndStopsBeyondEightUnits) {
  struct Case {
    float distance, volume;
  };
  for (const Case& c : {Case{0, 1}, Case{2, 0.75f}, Case{4, 0.5f}, Case{8, 0}, Case{8.01f, -1}, Case{20, -1}}) {
    SCOPED_TRACE(c.distance);
    EXPECT_NEAR(Tool::SoundVolume(c.distance), c.volume, 1e-5f);
  }
}

}  // namespace
}  // namespace game
