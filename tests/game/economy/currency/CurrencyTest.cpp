#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Curve.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "tests/game/economy/currency/CurrencyTestSupport.h"

namespace game {
namespace {

using testing_support::CurrencyTest;

TEST_F(CurrencyTest, SpinsAboutTheVerticalAxisOnTopOfItsStartRotation) {
  Open();
  const glm::quat tilt = glm::angleAxis(glm::radians(30.0f), glm::vec3(1, 0, 0));
  Currency* unit;
  {
    eng::World::CreationBatch batch(world);
    unit = &MakeUnit("Unit");
    unit->m_ModelTr->GetTransform().SetLocalRotation(tilt);
    unit->m_RotationDuration = 2;
  }
  Frames(10, 0.05f);  // half a second: a quarter turn
  const glm::quat expected = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)) * tilt;
  const glm::quat actual = unit->m_ModelTr->GetTransform().LocalRotation();
  EXPECT_NEAR(std::abs(glm::dot(actual, expected)), 1, 1e-4f);

  // Inside a stack it no longer spins, and it lies flat.
  unit->SetPassive();
  Frames(3, 0.05f);
  EXPECT_NEAR(std::abs(glm::dot(unit->m_ModelTr->GetTransform().LocalRotation(), glm::quat(1, 0, 0, 0))), 1, 1e-5f);
  EXPECT_FALSE(unit->m_BaseModel->ActiveSelf());
  EXPECT_FALSE(unit->m_Trigger->Enabled());

  // A zero spin duration leaves the model still instead of filling it with NaN.
  Currency& still = MakeUnit("Still");
  still.m_RotationDuration = 0;
  Frames(2, 0.05f);
  const glm::quat r = still.m_ModelTr->GetTransform().LocalRotation();
  EXPECT_FALSE(std::isnan(r.w));
}

TEST_F(CurrencyTest, TimeoutRemovesOnlyUnitsNobodyCollected) {
  Open();
  eng::Ref<Currency> dropped(MakeUnit("Dropped"));
  eng::Ref<Currency> picked(MakeUnit("Picked"));
  dropped->SetTimeout(0.5f);
  picked->SetTimeout(0.5f);
  Frames(4, 0.05f);
  picked->SetCollected();
  EXPECT_FALSE(picked->m_HasTimeout);
  Frames(8, 0.05f);  // 0.6 s in all
  EXPECT_FALSE(dropped);
  ASSERT_TRUE(picked);
  EXPECT_TRUE(picked->IsCollected());
  EXPECT_FALSE(picked->m_Trigger->Enabled());
}

TEST_F(CurrencyTest, FlightShowsTheLandingForOneFrameBeforeTheCallback) {
  Open();
  Currency& unit = MakeUnit("Unit");
  unit.m_MoveDuration = 0.1f;
  unit.m_MoveHeight = 2;
  unit.m_HeightCurve = *eng::Curve::Preset("arc");
  Frame(0.025f);

  std::vector<float> xs;
  int landed = -1;
  int frame = 0;
  unit.MoveTo({10, 0, 0}, [&](Currency& u) {
    landed = frame;
    EXPECT_EQ(&u, &unit);
    EXPECT_NEAR(u.GetTransform().Position().x, 10, 1e-5f);
  });
  xs.push_back(unit.GetTransform().Position().x);
  EXPECT_GT(unit.GetTransform().Position().y, 0);  // it arcs up
  EXPECT_TRUE(unit.IsFlying());
  for (frame = 1; frame <= 6 && landed < 0; ++frame) {
    Frame(0.025f);
    if (landed < 0) xs.push_back(unit.GetTransform().Position().x);
  }
  // Quarter steps of the way, the landing placement (t clamped to 1) shown, then the callback.
  EXPECT_EQ(xs, (std::vector<float>{2.5f, 5, 7.5f, 10}));
  EXPECT_EQ(landed, 4);
  EXPECT_NEAR(unit.GetTransform().Position().y, 0, 1e-5f);
  EXPECT_FALSE(unit.IsFlying());
}

TEST_F(CurrencyTest, FlightEdgeCases) {
  Open();
  Frame(0.02f);
  // A zero duration lands at once and calls back on the next frame.
  Currency& instant = MakeUnit("Instant");
  instant.m_MoveDuration = 0;
  int instantCalls = 0;
  instant.MoveTo({0, 0, 4}, [&](Currency&) { ++instantCalls; });
  EXPECT_NEAR(instant.GetTransform().Position().z, 4, 1e-5f);
  EXPECT_EQ(instantCalls, 0);
  Frame(0.02f);
  EXPECT_EQ(instantCalls, 1);
  Frames(3, 0.02f);
  EXPECT_EQ(instantCalls, 1);

  // Collecting (or removing) a flying unit cancels its flight without the callback.
  Currency& caught = MakeUnit("Caught");
  caught.m_MoveDuration = 0.2f;
  int caughtCalls = 0;
  caught.MoveTo({5, 0, 0}, [&](Currency&) { ++caughtCalls; });
  Frame(0.02f);
  caught.SetCollected();
  const glm::vec3 where = caught.GetTransform().Position();
  Frames(20, 0.02f);
  EXPECT_EQ(caughtCalls, 0);
  EXPECT_EQ(caught.GetTransform().Position(), where);

  // A unit whose object is hidden lands at once rather than never.
  Currency& hidden = MakeUnit("Hidden");
  hidden.GetObject().SetActive(false);
  int hiddenCalls = 0;
  hidden.MoveTo({1, 2, 3}, [&](Currency&) { ++hiddenCalls; });
  EXPECT_EQ(hiddenCalls, 1);
  EXPECT_EQ(hidden.GetTransform().Position(), glm::vec3(1, 2, 3));
}

TEST_F(CurrencyTest, CollectRaisesTheNotificationOnce) {
  Open();
  Currency& unit = MakeUnit("Unit");
  unit.SetTimeout(5);
  std::vector<Currency*> heard;
  unit.onCollected.Connect([&](Currency& c) { heard.push_back(&c); });
  unit.Collect();
  EXPECT_EQ(heard, std::vector<Currency*>{&unit});
  EXPECT_TRUE(unit.IsCollected());
  EXPECT_FALSE(unit.m_HasTimeout);
  EXPECT_FALSE(unit.m_BaseModel->ActiveSelf());
  EXPECT_FALSE(unit.m_Trigger->Enabled());
}

TEST_F(CurrencyTest, DestroyRemovesLooseUnitsAndHidesLayoutUnits) {
  Open();
  eng::Object& level = world.CreateObject("Level");
  eng::Ref<Currency> loose(MakeUnit("Loose", &level));
  eng::Ref<Currency> placed(MakeUnit("Placed", &level, true));
  Frame();
  loose->Destroy();
  placed->Destroy();
  Frame();
  EXPECT_FALSE(loose);
  ASSERT_TRUE(placed);
  EXPECT_FALSE(placed->m_ModelTr->ActiveSelf());
  EXPECT_FALSE(placed->m_BaseModel->ActiveSelf());
  EXPECT_FALSE(placed->m_Trigger->Enabled());
}

// A planet with one placed unit of each kind of memory, built again the way a reload builds it.
TEST_F(CurrencyTest, CollectedLayoutUnitStaysGoneAfterAReload) {
  auto build = [&] {
    eng::Object& level = world.CreateObject("Level");
    MakeUnit("Coin_1", &level, true);
    MakeUnit("Coin_2", &level, false);
    Frame();
    return &level;
  };
  Open();
  eng::Object* level = build();
  for (const char* name : {"Level/Coin_1", "Level/Coin_2"}) {
    auto* unit = world.Find(name)->GetComponent<Currency>();
    EXPECT_TRUE(Shown(*unit)) << name;
    unit->Collect();
    unit->Destroy();
  }
  EXPECT_EQ(SaveManager::ObjectStateKey(Currency::c_CollectSaveKey, *world.Find("Level/Coin_1"), true),
            "CurrencyCollected_Level_Coin_1");
  world.Destroy(*level);
  Reload();
  Frame();
  EXPECT_EQ(StoredAs<std::int32_t>(SaveManager::c_LevelFile, "CurrencyCollected_Level_Coin_1"), 1);
  EXPECT_FALSE(Stored(SaveManager::c_LevelFile, "CurrencyCollected_Level_Coin_2"));

  build();
  auto* savable = world.Find("Level/Coin_1")->GetComponent<Currency>();
  auto* loose = world.Find("Level/Coin_2")->GetComponent<Currency>();
  ASSERT_NE(savable, nullptr);  // still in the scene, so its identity keeps matching the save
  EXPECT_TRUE(savable->IsCollected());
  EXPECT_FALSE(savable->m_ModelTr->ActiveSelf());
  EXPECT_FALSE(savable->m_Trigger->Enabled());
  ASSERT_NE(loose, nullptr);
  EXPECT_FALSE(loose->IsCollected());
  EXPECT_TRUE(Shown(*loose));
}

TEST_F(CurrencyTest, PassiveLayoutUnitIgnoresTheSavedState) {
  Open();
  eng::Object& level = world.CreateObject("Level");
  Currency& first = MakeUnit("Coin", &level, true);
  Frame();
  first.SetCollected();
  world.Destroy(level);
  Frame();
  eng::Object& again = world.CreateObject("Level");
  Currency* shown;
  {
    eng::World::CreationBatch batch(world);
    shown = &MakeUnit("Coin", &again, true);
  }
  shown->SetPassive();  // shown inside a stack: not the layout unit itself
  Frame();
  EXPECT_FALSE(shown->IsCollected());
  EXPECT_TRUE(shown->m_ModelTr->ActiveSelf());
}

}  // namespace
}  // namespace game
