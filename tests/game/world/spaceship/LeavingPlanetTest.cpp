// Leaving the shipped first planet: the astronaut carries what the spaceship's three steps ask for
// and pays them at the ship, the game goes GAME -> WAITING_TO_LAUNCH -> LAUNCH -> META_VIEW, the
// map flies him on and planet 2 is loaded, with the planet number saved.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/data/DataLibrary.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/economy/needs/NeedCurrency.h"
#include "game/framework/FSMManager.h"
#include "game/framework/GameManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerStack.h"
#include "game/save/SaveManager.h"
#include "game/world/level/ILevelWorker.h"
#include "game/world/level/Level.h"
#include "game/world/revive/Revivable.h"
#include "game/world/spaceship/Revivable_NewSpaceship.h"
#include "tests/game/framework/GameTestSupport.h"

namespace game {
namespace {

class LeavingPlanetTest : public testing_support::GameTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(data.Load(std::string(OUTPOST_SOURCE_DIR) + "/data")) << data.Errors().ToString();
    InstallServices();
    data.Install(world);
    eng::Input::Of(world);
    eng::ui::UiSystem::Of(world);
    m_PhaseConnection = FSMManager::onGamePhaseChanged.Connect(
        [this](GamePhase, GamePhase _New) { phases.push_back(GamePhaseName(_New)); });
    ASSERT_TRUE(world.LoadScene("Game"));
    RunUntil([] { return FSMManager::Instance() && FSMManager::Instance()->CurrentPhase == GamePhase::GAME; }, 900);
    ASSERT_EQ(FSMManager::Instance()->CurrentPhase, GamePhase::GAME);
  }
  void TearDown() override { m_PhaseConnection.Disconnect(); }

  template <class F>
  bool RunUntil(F done, int frames) {
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }

  Revivable_NewSpaceship* Ship() const {
    for (Revivable_NewSpaceship* ship : world.FindAll<Revivable_NewSpaceship>())
      if (ship->GetObject().Name() == "SpaceShip_Level_1") return ship;
    return nullptr;
  }

  eng::DataLibrary data;
  std::vector<std::string> phases;
  eng::Connection m_PhaseConnection;
};

TEST_F(LeavingPlanetTest, TheThreeStepsPaidTakeThePlayerToPlanetTwo) {
  Revivable_NewSpaceship* ship = Ship();
  ASSERT_NE(ship, nullptr);
  ASSERT_EQ(ship->m_Steps.size(), 3u);
  // The bubbles on the way to the ship and the planet's workers stand in for the hours of play
  // before it: the ship is revived and every worker rescued.
  ship->Revive(false);
  for (ILevelWorker* worker : world.FindAll<ILevelWorker>()) worker->GetReviveNotification().Emit(true, false);
  ASSERT_TRUE(Level::Instance()->IsWorkerGoalValidated());

  Player* player = Player::Instance();
  PlayerStack* stack = player->m_Stack.Get();
  ASSERT_NE(stack, nullptr);
  stack->SetInfiniteStacking(true, false);
  phases.clear();
  for (int step = 0; step < 3; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    ASSERT_EQ(ship->GetStep(), step);
    NeedCurrency* need = ship->GetStepNeeds(step);
    ASSERT_NE(need, nullptr);
    ASSERT_TRUE(need->IsEnabled()) << "the step is open for payment";
    for (const NeedCurrency::Need& n : need->GetNeeds()) stack->GiveCurrency(*n.m_Data, n.GetRemCount());
    player->Teleport(ship->GetObject().GetTransform().Position() + glm::vec3(0, 0, -1.5f));
    const bool paid = RunUntil([&] { return need->IsValidated(); }, 60 * 40);
    for (const NeedCurrency::Need& n : need->GetNeeds())
      if (!paid) ADD_FAILURE() << n.m_Data->m_SaveKey << " given " << n.GetGivenCount() << "/" << n.GetTotalCount() << " carried " << stack->GetCurrencyCount(*n.m_Data) << " player at " << player->GetTransform().Position().z << " state " << static_cast<int>(player->GetState());
    ASSERT_TRUE(paid) << "the carried amounts pay the step";
    player->Teleport(ship->GetObject().GetTransform().Position() + glm::vec3(0, 0, -8));
    if (step < 2) ASSERT_TRUE(RunUntil([&] { return ship->GetStep() == step + 1 && !ship->IsChoicePending(); }, 60 * 5));
  }
  ASSERT_TRUE(RunUntil([] { return FSMManager::Instance()->CurrentPhase == GamePhase::WAITING_TO_LAUNCH; }, 60 * 5));
  ASSERT_TRUE(RunUntil([] { return FSMManager::Instance()->CurrentPhase == GamePhase::META_VIEW; }, 60 * 30))
      << "the astronaut walks to the ship and it takes off";
  ASSERT_TRUE(RunUntil([] { return FSMManager::Instance() && FSMManager::Instance()->CurrentPhase == GamePhase::GAME; },
                       60 * 40))
      << "the map ends by loading the next planet";
  EXPECT_EQ(phases, (std::vector<std::string>{"WAITING_TO_LAUNCH", "LAUNCH", "META_VIEW", "LOADING", "START_TRANSITION", "GAME"}));
  ASSERT_NE(SaveManager::Instance(), nullptr);
  EXPECT_EQ(SaveManager::Instance()->GetLevel(), 2);
  ASSERT_NE(Level::Instance(), nullptr);
  EXPECT_EQ(Level::Instance()->GetObject().Name(), "Planet_Dune");
  EXPECT_EQ(Ship(), nullptr) << "planet 1's ship is gone with it";
  // Planet 2 starts from a clean level file: nothing of planet 1's ship followed it there.
  eng::Object& probe = world.CreateObject("SpaceShip_Level_1");
  for (const char* key : {Revivable_NewSpaceship::c_StepKey, Revivable_NewSpaceship::c_RepairedKey,
                          Revivable_NewSpaceship::c_PendingChoiceKey})
    EXPECT_EQ(SaveManager::Instance()->GetObjectState(key, probe, false), 0) << key;
}

}  // namespace
}  // namespace game
