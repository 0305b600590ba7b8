// Planet 1's whole mission track, from a new save to the take-off: a driver does what each step
// asks (walks, carries, pays the need, buys the upgrade, taps the button, defeats the guards) and
// checks that every step of the list begins with its text shown and ends in order, and that the game
// enters WAITING_TO_LAUNCH at the end. Run for both lists and with the planet's enemies on and off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/data/DataLibrary.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"
#include "game/combat/enemies/Enemy.h"
#include "game/economy/currency/Currency.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/economy/desk/Desk.h"
#include "game/economy/desk/DeskManager.h"
#include "game/economy/hub/FoodDepot.h"
#include "game/economy/hub/HUB.h"
#include "game/economy/machines/GenerateCurrency.h"
#include "game/economy/needs/NeedCurrency.h"
#include "game/economy/zones/CurrencyZone_Pickable.h"
#include "game/economy/upgrades/UpgradeData.h"
#include "game/framework/FSMManager.h"
#include "game/map/MapView.h"
#include "game/missions/GoalStep.h"
#include "game/missions/PayGoalStep.h"
#include "game/missions/kinds/GoalStep_CollectCurrency.h"
#include "game/missions/kinds/GoalStep_CollectFromAsteroid.h"
#include "game/missions/kinds/GoalStep_CollectFromExtractor.h"
#include "game/missions/kinds/GoalStep_CollectFromHUB.h"
#include "game/missions/kinds/GoalStep_CollectFromWorkerHouse.h"
#include "game/missions/kinds/GoalStep_CollectUniqueCurrency.h"
#include "game/missions/kinds/GoalStep_DropFoodAtFoodDepot.h"
#include "game/missions/kinds/GoalStep_AssignWorker.h"
#include "game/missions/kinds/GoalStep_GoToDesk.h"
#include "game/missions/kinds/GoalStep_KillEnemy.h"
#include "game/missions/kinds/GoalStep_LearnToMove.h"
#include "game/missions/kinds/GoalStep_OpenMiniMap.h"
#include "game/missions/kinds/GoalStep_SellResources.h"
#include "game/missions/kinds/GoalStep_UpgradeCharacter.h"
#include "game/missions/kinds/GoalStep_UpgradeExtractor.h"
#include "game/missions/kinds/GoalStep_UseTeleporter.h"
#include "game/missions/kinds/GoalStep_ZoomOut.h"
#include "game/missions/ui/GoalCurrencySpot.h"
#include "game/missions/ui/GoalView.h"
#include "game/player/Player.h"
#include "game/player/PlayerStack.h"
#include "game/player/camera/MainCamera.h"
#include "game/world/level/Level.h"
#include "game/world/structures/Revivable_Teleporter.h"
#include "game/world/workers/Revivable_HUBWorkerHouse.h"
#include "game/world/workers/Revivable_Worker.h"
#include "game/bonus/BonusManager.h"
#include "tests/game/framework/GameTestSupport.h"

namespace game {
namespace {

// One run of the track: which mission list is played, and whether the planet's enemies are left
// out.
struct TrackCase {
  bool newTuto;
  bool noEnemies;
};

// SetUp brings the game to the GAME phase, Drive answers one step, and the test's loop calls Drive
// frame after frame until the phase changes.
class PlanetAuroraTrackTest : public testing_support::GameTest, public testing::WithParamInterface<TrackCase> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(data.Load(std::string(OUTPOST_SOURCE_DIR) + "/data")) << data.Errors().ToString();
    const TrackCase c = GetParam();
    // Both flags go in as remote values before the scene is loaded, since the list the level plays
    // depends on them.
    InstallServices({std::string("B_NEW_TUTO_V31=") + (c.newTuto ? "true" : "false"),
                     std::string("B_NO_METAL_NO_ENNEMIS=") + (c.noEnemies ? "true" : "false")});
    data.Install(world);
    eng::Input::Of(world);
    eng::ui::UiSystem::Of(world);
    ASSERT_TRUE(world.LoadScene("Game"));
    // The manager may not exist during the first frames, hence the null test. The wait is bounded
    // at 900 frames, and the phase check after it reports a game that never got there.
    for (int i = 0; i < 900 && (!FSMManager::Instance() || FSMManager::Instance()->CurrentPhase != GamePhase::GAME); ++i)
      Frame();
    ASSERT_EQ(FSMManager::Instance()->CurrentPhase, GamePhase::GAME);
    level = Level::Instance();
    stack = Player::Instance()->m_Stack.Get();
    money = data.Find<CurrencyData>("Money");
    stack->SetInfiniteStacking(true, false);  // the driver carries what each step asks, whatever the bag
  }

  // Fills each need to its total directly, so nothing leaves the stack. The counts are only
  // written here; CheckValidated is what makes the need look at them, so it has to come last.
  // GetNeeds gives read-only access, hence the cast.
  static void PayInFull(NeedCurrency& _Need) {
    for (const NeedCurrency::Need& n : _Need.GetNeeds()) const_cast<NeedCurrency::Need&>(n).SetGivenCount(n.GetTotalCount());
    _Need.CheckValidated();
  }

  // Does what the step asks, once; the step may need frames to take it in.
  void Drive(GoalStep& _Step) {
    // The kinds are tried from top to bottom and the first match wins. PayGoalStep is tested last,
    // so a step that matches a concrete kind above is driven by that branch and not by paying.
    if (dynamic_cast<GoalStep_LearnToMove*>(&_Step)) {
      Player& player = *Player::Instance();
      // One call moves the astronaut 1.5 along z. The loop calls again on each frame while the
      // step is not reached, so the distances add up: four calls make 6.
      player.Teleport(player.GetTransform().Position() + glm::vec3(0, 0, 1.5f));
    } else if (auto* collect = dynamic_cast<GoalStep_CollectCurrency*>(&_Step)) {
      stack->GiveCurrency(*collect->m_CurrencyData, collect->m_Amount);
    } else if (auto* sell = dynamic_cast<GoalStep_SellResources*>(&_Step)) {
      stack->GiveCurrency(*money, sell->m_MoneyGoal);
    } else if (dynamic_cast<GoalStep_GoToDesk*>(&_Step)) {
      Desk_Character::Instance()->Reach();
    } else if (auto* upgrade = dynamic_cast<GoalStep_UpgradeCharacter*>(&_Step)) {
      // The money is handed over before the purchase, so that the price can be met.
      stack->GiveCurrency(*money, 100000);
      DeskManager::Instance()->Upgrade(*upgrade->m_UpgradeData, false);
    } else if (dynamic_cast<GoalStep_ZoomOut*>(&_Step)) {
      MainCamera::Instance()->onZoomButtonUsed.Emit(false);
    } else if (auto* unique = dynamic_cast<GoalStep_CollectUniqueCurrency*>(&_Step)) {
      // The signal is emitted directly, without walking to the unit or picking it up: what is
      // tested is the step's reaction. Several branches below work the same way.
      unique->m_TargetCurrency->onCollected.Emit(*unique->m_TargetCurrency);
    } else if (auto* asteroid = dynamic_cast<GoalStep_CollectFromAsteroid*>(&_Step)) {
      for (const eng::Ref<Currency>& unit : asteroid->m_AsteroidSpot->GetCurrencies())
        if (unit) unit->onCollected.Emit(*unit);
    } else if (auto* house = dynamic_cast<GoalStep_CollectFromWorkerHouse*>(&_Step)) {
      house->m_WorkerHouse->onPickCurrency.Emit();
    } else if (auto* extractor = dynamic_cast<GoalStep_CollectFromExtractor*>(&_Step)) {
      extractor->m_Extractor->onPickCurrency.Emit();
    } else if (dynamic_cast<GoalStep_CollectFromHUB*>(&_Step)) {
      HUB::Instance()->onCurrencyCollected.Emit();
    } else if (auto* machine = dynamic_cast<GoalStep_UpgradeExtractor*>(&_Step)) {
      stack->GiveCurrency(*money, 100000);
      machine->m_Extractor->Upgrade();
    } else if (auto* assign = dynamic_cast<GoalStep_AssignWorker*>(&_Step)) {
      // The choice is an index into the list, so the list is rebuilt first; 0 takes its first
      // entry.
      assign->m_WorkerHouse->RefreshAffectationList();
      assign->m_WorkerHouse->AffectationChosen(0);
    } else if (dynamic_cast<GoalStep_DropFoodAtFoodDepot*>(&_Step)) {
      FoodDepot::Instance()->onFoodAdded.Emit();
    } else if (dynamic_cast<GoalStep_OpenMiniMap*>(&_Step)) {
      MapView::Instance()->OnClick();
    } else if (auto* kill = dynamic_cast<GoalStep_KillEnemy*>(&_Step)) {
      // Loops over a copy, because a listener to onDied may change m_Enemies while the signal
      // runs. Empty references are skipped.
      for (const eng::Ref<Enemy>& enemy : std::vector<eng::Ref<Enemy>>(kill->m_Enemies))
        if (enemy) enemy->onDied.Emit(*enemy, true);
    } else if (auto* teleport = dynamic_cast<GoalStep_UseTeleporter*>(&_Step)) {
      teleport->m_Teleporter->onPlayerTeleportation.Emit();
    } else if (auto* pay = dynamic_cast<PayGoalStep*>(&_Step)) {
      // Without a mirrored need this call does nothing, and the loop tries again on the next
      // frame.
      if (NeedCurrency* need = pay->GetMirroredNeed()) PayInFull(*need);
    }
  }

  // SetUp fills the three pointers below; the fixture owns none of what they point to.
  eng::DataLibrary data;
  Level* level = nullptr;
  PlayerStack* stack = nullptr;
  const CurrencyData* money = nullptr;
};

// Each pass of the main loop does one thing: closes a bonus choice, heads for the ship once the
// list is done, waits for a step, or drives the current one. The listeners record names as the
// steps start and end, and these are compared with the list at the end.
TEST_P(PlanetAuroraTrackTest, EveryStepBeginsShowsItsTextAndEndsInOrderUpToTheTakeOff) {
  std::vector<std::string> expected;
  // The names are copied before anything is driven, so the result is held against the list as it
  // stood at the start.
  for (const eng::Ref<GoalStep>& step : level->GetGoalSteps()) expected.push_back(step->GetObject().Name());
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(expected.front(), GetParam().newTuto ? "M01_LearnToMove" : "M02_CollectWood");
  std::vector<std::string> started, ended;
  for (const eng::Ref<GoalStep>& ref : level->GetGoalSteps()) {
    GoalStep* step = ref.Get();
    step->onStepStarted.Connect([&started](GoalStep& s) { started.push_back(s.GetObject().Name()); });
    step->onStepEnded.Connect([&ended](GoalStep& s) { ended.push_back(s.GetObject().Name()); });
  }
  // The first step began before the listeners were there.
  if (level->GetCurrentGoal()) started.push_back(level->GetCurrentGoal()->GetObject().Name());

  std::string last;
  // At most 72000 passes, which is twenty minutes at 60 frames a second. A step that never ends
  // uses them up, and the phase check at the end then names the last step seen.
  for (int frame = 0; frame < 60 * 60 * 20 && FSMManager::Instance()->CurrentPhase == GamePhase::GAME; ++frame) {
    // Each repaired ship step opens the permanent-bonus choice: the player takes the free card and
    // closes it, else the ship waits for ever.
    if (BonusManager* bonuses = BonusManager::Instance(); bonuses && bonuses->IsPermaChoiceOpen()) {
      // There may be no card to take; the choice is closed either way.
      if (!bonuses->GetPermaChoices().empty()) bonuses->OnPermaChoiceButton(*bonuses->GetPermaChoices().front());
      bonuses->EndPermaBonusChoice();
      Frame();
      continue;
    }
    GoalStep* step = level->GetCurrentGoal();
    // No current step is not enough, as that can also occur between two steps: the last name of
    // the list must have ended too. The empty test protects back().
    if (!step && !ended.empty() && ended.back() == expected.back()) {
      // Every step done: the ship also waits for the stranded workers no step asked for, whom a
      // player rescues by growing their bubbles; then the astronaut walks into the ship.
      for (Revivable_Worker* worker : level->GetObject().GetComponentsInChildren<Revivable_Worker>(true))
        if (!worker->IsRevived()) worker->Revive(false);
      Player::Instance()->Teleport(level->m_SpaceshipTr->GetTransform().Position());
      Frame();
      continue;
    }
    // A reached step may still be current while its ending plays. Driving it again would hand out
    // goods or emit signals for a goal already met, so only frames pass.
    if (!step || step->IsReached()) {
      Frame();
      continue;
    }
    const std::string name = step->GetObject().Name();
    // The text and panel checks run once for each new step, not on each frame it lasts.
    if (name != last) {
      last = name;
      Frames(3);  // the panel and the camera take the new step in
      // The step may have ended during those three frames; the next pass then picks up whichever
      // is current.
      if (step != level->GetCurrentGoal()) continue;
      // With the enemies off, the kill step is excused from showing its text and panel, but it
      // must still end in its place in the list.
      const bool skipsPanel = GetParam().noEnemies && dynamic_cast<GoalStep_KillEnemy*>(step);
      if (step->IsStarted() && !skipsPanel) {
        EXPECT_FALSE(step->GetShownWording().empty()) << name << " shows no text";
        EXPECT_TRUE(GoalView::Instance()->IsVisible()) << name;
      }
    }
    // A current step that has not started yet is not driven; it only gets its frame.
    if (step->IsStarted()) Drive(*step);
    Frame();
  }
  // The last step's result comes as the ship leaves.
  for (int frame = 0; frame < 300 && ended.size() < expected.size(); ++frame) Frame();
  // The whole sequence is compared, so a step that is skipped, ends twice or ends out of turn
  // fails here. For the starts only the number is compared.
  EXPECT_EQ(ended, expected) << "steps ended, in order";
  EXPECT_EQ(started.size(), expected.size());
  EXPECT_EQ(FSMManager::Instance()->CurrentPhase, GamePhase::WAITING_TO_LAUNCH) << "stuck at " << last;
}

// All four pairs of the two flags.
INSTANTIATE_TEST_SUITE_P(BothListsWithAndWithoutEnemies, PlanetAuroraTrackTest,
                         testing::Values(TrackCase{true, false}, TrackCase{true, true}, TrackCase{false, false},
                                         TrackCase{false, true}),
                         [](const testing::TestParamInfo<TrackCase>& i) {
                           // The name must be unique for each case: {true, false} gives
                           // DefaultEnemies and {false, true} gives ClassicNoEnemies.
                           return std::string(i.param.newTuto ? "Default" : "Classic") + (i.param.noEnemies ? "NoEnemies" : "Enemies");
                         });

}  // namespace
}  // namespace game
