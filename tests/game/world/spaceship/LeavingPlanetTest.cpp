// Leaving the shipped first planet: the astronaut carries what the spaceship's three steps ask for
// and pays them at the ship, the game goes GAME -> WAITING_TO_LAUNCH -> LAUNCH -> META_VIEW, the
// map flies him on and planet 2 is loaded, with the planet number saved.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/data/DataLibrary.h"
#include "engine/input/Input.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiSystem.h"
#include "game/bonus/BonusManager.h"
#include "game/bonus/perma/PermaBonusData.h"
#include "game/bonus/perma/PermaBonusView.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/economy/needs/NeedCurrency.h"
#include "game/framework/FSMManager.h"
#include "game/framework/GameManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerStack.h"
#include "game/player/input/VisualJoystick.h"
#include "game/save/SaveManager.h"
#include "game/services/ScriptedAdPresenter.h"
#include "game/world/level/ILevelWorker.h"
#include "game/world/level/Level.h"
#include "game/world/revive/Revivable.h"
#include "game/world/spaceship/Revivable_NewSpaceship.h"
#include "game/world/spaceship/Revivable_SpaceShip.h"
#include "engine/storage/SaveSerializer.h"
#include "tests/game/bonus/perma/PermaChoiceTaps.h"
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

  // Carries what the need still asks for and stands by the ship until it is paid.
  bool CarryAndPay(NeedCurrency& _Need, const eng::Object& _Ship) {
    Player* player = Player::Instance();
    PlayerStack* stack = player ? player->m_Stack.Get() : nullptr;
    if (!stack || !_Need.IsEnabled()) return false;
    stack->SetInfiniteStacking(true, false);
    for (const NeedCurrency::Need& n : _Need.GetNeeds()) stack->GiveCurrency(*n.m_Data, n.GetRemCount());
    // Walks in afresh, as a player coming back with the next step's load does: from a few steps
    // away, on the stick, stopping by the ship. (Only a real walk stops the payment he was making
    // before; a teleport with the state forced to RUN is turned back to IDLE by the next movement
    // step before the pay loop ever sees it, and the next step's need would then wait for a stop
    // that never comes.)
    player->Teleport(_Ship.GetTransform().Position() + glm::vec3(0, 0, -7));
    VisualJoystick* joystick = world.FindFirst<VisualJoystick>(false);
    if (!joystick) return false;
    joystick->m_Position = glm::vec2(0, 1);
    RunUntil([&] { return glm::distance(player->GetTransform().Position(), _Ship.GetTransform().Position()) < 2.2f; }, 60 * 5);
    joystick->m_Position = glm::vec2(0);
    const bool paid = RunUntil([&] { return _Need.IsValidated(); }, 60 * 40);
    for (const NeedCurrency::Need& n : _Need.GetNeeds())
      if (!paid) ADD_FAILURE() << n.m_Data->m_SaveKey << " given " << n.GetGivenCount() << "/" << n.GetTotalCount() << ", carried " << stack->GetCurrencyCount(*n.m_Data) << ", player at z " << player->GetTransform().Position().z << " in state " << static_cast<int>(player->GetState());
    return paid;
  }
  // Pays every step of a new ship, each after the choice of the one before, and makes the last
  // step's choice unless told to leave it open.
  void PayAllSteps(Revivable_NewSpaceship& _Ship, bool _MakeLastChoice = true) {
    for (int step = 0; step < static_cast<int>(_Ship.m_Steps.size()); ++step) {
      SCOPED_TRACE("step " + std::to_string(step));
      ASSERT_TRUE(RunUntil(
          [&] {
            testing_support::TapThroughPermaBonusChoice();
            return _Ship.GetStep() == step && !_Ship.IsChoicePending();
          },
          60 * 8));
      NeedCurrency* need = _Ship.GetStepNeeds(step);
      ASSERT_NE(need, nullptr);
      ASSERT_TRUE(CarryAndPay(*need, _Ship.GetObject()));
    }
    if (!_MakeLastChoice) return;
    ASSERT_TRUE(RunUntil(
        [&] {
          testing_support::TapThroughPermaBonusChoice();
          return _Ship.IsRepaired() && !_Ship.IsChoicePending();
        },
        60 * 8));
  }
  static bool InPhase(GamePhase _Phase) { return FSMManager::Instance() && FSMManager::Instance()->CurrentPhase == _Phase; }
  void FlyToTheNextPlanet() {
    ASSERT_TRUE(RunUntil([] { return InPhase(GamePhase::META_VIEW); }, 60 * 30)) << "the astronaut walks to the ship and it takes off";
    Frames(5);
    VisualJoystick* joystick = world.FindFirst<VisualJoystick>(false);
    ASSERT_NE(joystick, nullptr);
    EXPECT_TRUE(joystick->IsHidden()) << "no joystick over the map of planets";
    ASSERT_TRUE(RunUntil([] { return InPhase(GamePhase::GAME); }, 60 * 40)) << "the map ends by loading the next planet";
    joystick = world.FindFirst<VisualJoystick>(false);
    ASSERT_NE(joystick, nullptr);
    EXPECT_FALSE(joystick->IsHidden()) << "the next planet is walked with the joystick";
  }

  // What a kill would leave on storage now (nothing flushed): the level file's text.
  std::string LevelFileOnStorage() const {
    std::ifstream in(dir / SaveManager::c_LevelFile, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::string PlayerFileOnStorage() const {
    std::ifstream in(dir / SaveManager::c_PlayerFile, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The player-file keys that hold what permanent bonuses change, found on storage now.
  std::vector<std::string> StoredPermaValues() const {
    const std::string file = PlayerFileOnStorage();
    std::vector<std::string> found;
    for (const char* key : {"ChestMultiplier", "AsteroidFrequencyMultiplier", "ResourceRespawnTimeMultiplier", "EnemyRespawnTimeMultiplier",
                            "EnemyLifeMultiplier", "UpgradeCostMultiplier", "ExtractorFrequencyMultiplier", "EnemyRewardOffset",
                            "ExtractorCapacityOffset", "StackingBonusLevel", "FireRateBonusLevel", "LifeBonusLevel", "SpeedBonusLevel",
                            "GrindingBonusLevel"})
      if (file.find(std::string("\"") + key + "\"") != std::string::npos) found.push_back(key);
    return found;
  }
  int StoredLevel() const {
    eng::storage::SaveSerializer reader(dir);
    eng::storage::SaveSettings settings{SaveManager::c_PlayerFile};
    reader.LoadIntoMemory(settings);
    const eng::storage::SaveValue* v = reader.Find(SaveManager::c_LevelSaveKey, settings);
    return v && std::holds_alternative<std::int32_t>(*v) ? std::get<std::int32_t>(*v) : 0;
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

  phases.clear();
  PayAllSteps(*ship);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(RunUntil([] { return FSMManager::Instance()->CurrentPhase == GamePhase::WAITING_TO_LAUNCH; }, 60 * 5));
  FlyToTheNextPlanet();
  if (HasFatalFailure()) return;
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

// The first repaired step: the choice shows the ship's level 0, the free pick is on storage at once,
// a second pick asks for a video, and the ship goes on when the choice ends.
TEST_F(LeavingPlanetTest, TheFirstRepairedStepOffersAFreeBonusKeptOnStorageAndAPaidOne) {
  Revivable_NewSpaceship* ship = Ship();
  ASSERT_NE(ship, nullptr);
  ship->Revive(false);
  ASSERT_TRUE(CarryAndPay(*ship->GetStepNeeds(0), ship->GetObject()));
  PermaBonusView* view = PermaBonusView::Instance();
  BonusManager* bonuses = BonusManager::Instance();
  ASSERT_TRUE(view && bonuses);
  ASSERT_TRUE(RunUntil([&] { return view->IsVisible() && !view->IsTransitioning(); }, 60 * 3));
  EXPECT_EQ(view->m_TitleText->GetText(), "Spaceship LVL 0");
  for (const PermaBonusData* offered : bonuses->GetPermaChoices())
    EXPECT_NE(offered->Id(), "PermaBonus_UpgradeFirerate") << "the first step leaves fire power out";
  SaveManager::Instance()->Serializer().Flush();
  EXPECT_TRUE(StoredPermaValues().empty()) << "a new save holds no permanent bonus";

  ASSERT_GE(view->GetDataList().size(), 2u);
  const PermaBonusData& free = *view->GetDataList()[0];
  const PermaBonusData& paid = *view->GetDataList()[1];
  view->GetButton(free)->m_Button->Click();
  Frames(3);
  SaveManager::Instance()->Serializer().Flush();
  EXPECT_EQ(StoredPermaValues().size(), 1u) << free.Id() << " is on storage before any other save";

  const std::size_t videos = adPresenter->Requests().size();
  view->GetButton(paid)->m_Button->Click();
  Frames(3);
  ASSERT_EQ(adPresenter->Requests().size(), videos + 1);
  EXPECT_EQ(adPresenter->Requests().back().placementName, "PermaChoice_" + paid.m_BonusKey);
  EXPECT_EQ(bonuses->GetChosenPermaBonuses().size(), 2u) << "the video was watched";
  ASSERT_TRUE(RunUntil([&] { return view->IsLoseItButtonShown(); }, 60 * 3));
  if (bonuses->IsPermaChoiceOpen()) view->m_LoseItButton->Click();
  ASSERT_TRUE(RunUntil([&] { return !ship->IsChoicePending(); }, 60));
  EXPECT_EQ(ship->GetStep(), 1);
  EXPECT_FALSE(Player::Instance()->IsBlocked());
}

// With nothing left to offer (every kind excluded or at its limit) no choice opens and the ship
// still leaves.
TEST_F(LeavingPlanetTest, WithEveryKindExhaustedTheShipStillLeaves) {
  Revivable_NewSpaceship* ship = Ship();
  ASSERT_NE(ship, nullptr);
  std::vector<std::string> all;
  for (const PermaBonusData* data : BonusManager::Instance()->GetPermaBonuses()) all.push_back(data->Id());
  for (Revivable_NewSpaceship::Step& step : ship->m_Steps) step.m_ExcludedPermaBonuses = all;
  ship->Revive(false);
  for (ILevelWorker* worker : world.FindAll<ILevelWorker>()) worker->GetReviveNotification().Emit(true, false);
  PayAllSteps(*ship);
  if (HasFatalFailure()) return;
  EXPECT_FALSE(PermaBonusView::Instance()->IsVisible());
  ASSERT_TRUE(RunUntil([] { return InPhase(GamePhase::LAUNCH); }, 60 * 30));
}

TEST_F(LeavingPlanetTest, ThePlanetsFollowInALoop) {
  for (const char* name : {"Planet_Aurora", "Planet_Dune", "Planet_Frost", "Planet_Aurora"}) {
    SCOPED_TRACE(name);
    ASSERT_NE(Level::Instance(), nullptr);
    ASSERT_EQ(Level::Instance()->GetObject().Name(), name);
    if (std::string(name) == "Planet_Aurora" && SaveManager::Instance()->GetLevel() == 4) break;
    for (ILevelWorker* worker : world.FindAll<ILevelWorker>()) worker->GetReviveNotification().Emit(true, false);
    if (Revivable_SpaceShip* old = world.FindFirst<Revivable_SpaceShip>(false)) {
      ASSERT_TRUE(CarryAndPay(*old->m_NeedCurrency, old->GetObject()));
    } else {
      Revivable_NewSpaceship* ship = world.FindFirst<Revivable_NewSpaceship>(false);
      ASSERT_NE(ship, nullptr);
      EXPECT_EQ(ship->m_Steps.size(), 3u) << "every step-by-step ship is rebuilt in three parts";
      ship->Revive(false);
      PayAllSteps(*ship);
      if (HasFatalFailure()) return;
    }
    FlyToTheNextPlanet();
    if (HasFatalFailure()) return;
  }
  EXPECT_EQ(SaveManager::Instance()->GetLevel(), 4);
}

// A kill during the take-off or the flight over the map: storage already points at planet 2 with a
// level file that holds nothing of planet 1's ship, so the next start loads planet 2, once.
TEST_F(LeavingPlanetTest, AKillDuringTheTakeoffOrTheMapLeavesTheNextPlanetOnStorage) {
  Revivable_NewSpaceship* ship = Ship();
  ASSERT_NE(ship, nullptr);
  ship->Revive(false);
  for (ILevelWorker* worker : world.FindAll<ILevelWorker>()) worker->GetReviveNotification().Emit(true, false);
  PayAllSteps(*ship, false);
  if (HasFatalFailure()) return;
  ASSERT_FALSE(InPhase(GamePhase::WAITING_TO_LAUNCH)) << "the last step's choice comes first";
  SaveManager::Instance()->StoreCachedFiles();
  SaveManager::Instance()->Serializer().Flush();
  ASSERT_NE(LevelFileOnStorage().find("SpaceShip_Level_1"), std::string::npos) << "the planet's file held the ship";
  for (GamePhase phase : {GamePhase::LAUNCH, GamePhase::META_VIEW}) {
    SCOPED_TRACE(GamePhaseName(phase));
    ASSERT_TRUE(RunUntil(
        [&] {
          testing_support::TapThroughPermaBonusChoice();
          return InPhase(phase);
        },
        60 * 30));
    Frames(20);
    EXPECT_EQ(StoredLevel(), 2) << "planet 2 is the one the next start loads";
    EXPECT_EQ(LevelFileOnStorage().find("SpaceShip_Level_1"), std::string::npos) << "nothing of planet 1's ship";
  }
}

}  // namespace
}  // namespace game
