// Planet 1's missions in play, from a new save: walking ends the move mission, the wood mission
// asks to sell first while the bag cannot hold what is missing, both are saved, and the game
// loaded again resumes at the third mission.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/DataError.h"
#include "engine/data/DataLibrary.h"
#include "engine/data/Template.h"
#include "engine/data/TypeRegistry.h"
#include "game/framework/LevelData.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/framework/FSMManager.h"
#include "game/missions/GoalStep.h"
#include "game/missions/TargetedGoalStep.h"
#include "game/missions/ui/GoalView.h"
#include "game/missions/ui/ProgressionView.h"
#include "game/player/Player.h"
#include "game/player/PlayerStack.h"
#include "game/save/SaveManager.h"
#include "game/world/level/Level.h"
#include "tests/game/framework/GameTestSupport.h"

namespace game {
namespace {

class PlanetAuroraMissionsTest : public testing_support::GameTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(data.Load(std::string(OUTPOST_SOURCE_DIR) + "/data")) << data.Errors().ToString();
    InstallServices();
    data.Install(world);
    eng::Input::Of(world);
    eng::ui::UiSystem::Of(world);
    wood = data.Find<CurrencyData>("Wood");
    metal = data.Find<CurrencyData>("Metal");
    ASSERT_TRUE(wood && metal);
  }

  void Play() {
    ASSERT_TRUE(world.LoadScene("Game"));
    for (int i = 0; i < 900 && (!FSMManager::Instance() || FSMManager::Instance()->CurrentPhase != GamePhase::GAME); ++i)
      Frame();
    ASSERT_EQ(FSMManager::Instance()->CurrentPhase, GamePhase::GAME);
    level = Level::Instance();
    ASSERT_NE(level, nullptr);
    stack = Player::Instance()->m_Stack.Get();
  }
  std::string Current() const {
    const GoalStep* step = level->GetCurrentGoal();
    return step ? step->GetObject().Name() : "";
  }
  // Frames until the running mission is another one (or the bound).
  void UntilNext(const std::string& _Name, int _Frames = 600) {
    for (int i = 0; i < _Frames && Current() == _Name; ++i) Frame();
  }

  eng::DataLibrary data;
  const CurrencyData* wood = nullptr;
  const CurrencyData* metal = nullptr;
  Level* level = nullptr;
  PlayerStack* stack = nullptr;
};

TEST_F(PlanetAuroraMissionsTest, TheFirstMissionsCompleteInPlayAndARestartResumes) {
  Play();
  EXPECT_EQ(Current(), "M01_LearnToMove");
  EXPECT_EQ(GoalView::Instance()->GetMissionText(), "Mission 1");
  Player& player = *Player::Instance();
  for (int i = 1; i <= 4; ++i) {
    player.Teleport(player.GetTransform().Position() + glm::vec3(0, 0, 2.f));
    Frame();
  }
  UntilNext("M01_LearnToMove");
  ASSERT_EQ(Current(), "M02_CollectWood");
  EXPECT_EQ(GoalView::Instance()->GetMissionText(), "Mission 2");
  auto* collect = dynamic_cast<TargetedGoalStep*>(level->GetCurrentGoal());
  ASSERT_NE(collect, nullptr);
  EXPECT_NE(collect->GetGoalArrow(), nullptr) << "the trees get their arrow";

  // 3 of 15 carried and 12 metal in a bag of 20: the 12 missing wood do not fit.
  stack->GiveCurrency(*metal, 12);
  stack->GiveCurrency(*wood, 3);
  const ProgressionView& bar = *ProgressionView::Instance();
  EXPECT_EQ(collect->GetShownWording().rfind("Sell and\nCollect 3/15", 0), 0u) << collect->GetShownWording();
  EXPECT_TRUE(bar.m_TutoArrowSell->ActiveSelf());
  stack->SpendCurrency(*metal, 7);
  EXPECT_EQ(collect->GetShownWording().rfind("Collect 3/15", 0), 0u) << collect->GetShownWording();
  EXPECT_FALSE(bar.m_TutoArrowSell->ActiveSelf());
  stack->GiveCurrency(*wood, 12);
  UntilNext("M02_CollectWood");
  EXPECT_EQ(Current(), "M03_GrowCenter");
  EXPECT_FALSE(bar.m_TutoArrowSell->ActiveSelf());
  EXPECT_EQ(collect->GetGoalArrow(), nullptr);
  SaveManager::Instance()->StoreCachedFiles();

  Play();
  EXPECT_EQ(Current(), "M03_GrowCenter");
  EXPECT_EQ(GoalView::Instance()->GetMissionText(), "Mission 3");
  EXPECT_TRUE(SaveManager::Instance()->IsGoalReached("M02_CollectWood"));
}

// Every kind of mission is played somewhere: each one appears in a list of a shipped planet.
TEST_F(PlanetAuroraMissionsTest, EveryMissionKindIsUsedByAShippedList) {
  std::set<std::string> used;
  for (const LevelData* planet : data.LoadAll<LevelData>("Levels")) {
    ASSERT_NE(planet->m_LevelTemplate, nullptr);
    // Built as the data check builds it, in a world of its own.
    eng::World scratch;
    data.Install(scratch);
    eng::DataErrors errors;
    eng::LogCapture quiet;
    eng::Object* root = planet->m_LevelTemplate->Build(scratch, nullptr, errors);
    ASSERT_NE(root, nullptr) << errors.ToString();
    const Level* level = root->GetComponent<Level>();
    ASSERT_NE(level, nullptr);
    for (const auto* list : {&level->m_GoalSteps, &level->m_SmallBubbleTuto})
      for (const eng::Ref<GoalStep>& step : *list)
        if (const eng::TypeInfo* type = eng::TypeRegistry::Get().Find(std::type_index(typeid(*step)))) used.insert(type->Name());
    scratch.Shutdown();
  }
  int kinds = 0;
  for (const eng::TypeInfo* type : eng::TypeRegistry::Get().All()) {
    if (type->Name().rfind("GoalStep_", 0) != 0) continue;
    ++kinds;
    EXPECT_TRUE(used.count(type->Name())) << type->Name() << " is in no shipped mission list";
  }
  EXPECT_EQ(kinds, 29);
}

}  // namespace
}  // namespace game
