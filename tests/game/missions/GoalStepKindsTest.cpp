// The mission kinds in the game scene, each started on its own: when it counts as done at once,
// what completes it and what does not, the sell hint of the collection kinds, and a missing target.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/data/DataLibrary.h"
#include "engine/core/Transform.h"
#include "engine/data/Template.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"
#include "game/economy/currency/Currency.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/economy/needs/NeedCurrency.h"
#include "game/economy/zones/CurrencyZone_Pickable.h"
#include "game/framework/FSMManager.h"
#include "game/missions/kinds/GoalStep_CollectCurrency.h"
#include "game/missions/kinds/GoalStep_CollectFromAsteroid.h"
#include "game/missions/kinds/GoalStep_CollectFromWorkerHouse.h"
#include "game/missions/kinds/GoalStep_CollectUniqueCurrency.h"
#include "game/missions/kinds/GoalStep_ExtendBubble.h"
#include "game/missions/kinds/GoalStep_LearnToMove.h"
#include "game/missions/kinds/GoalStep_Repair.h"
#include "game/missions/kinds/GoalStep_ZoomOut.h"
#include "engine/ui/Label.h"
#include "game/ads/IShopFreeReward.h"
#include "game/bonus/BonusManager.h"
#include "game/map/MapView.h"
#include "game/save/SaveManager.h"
#include "game/combat/enemies/Enemy.h"
#include "game/economy/currency/CurrencyLine.h"
#include "game/economy/desk/Desk.h"
#include "game/economy/desk/DeskManager.h"
#include "game/economy/desk/DeskView.h"
#include "game/economy/hub/FoodDepot.h"
#include "game/economy/hub/HUB.h"
#include "game/economy/machines/Converter.h"
#include "game/economy/machines/GenerateCurrency.h"
#include "game/economy/machines/GenerateCurrencyByHour.h"
#include "game/economy/upgrades/UpgradeData.h"
#include "game/missions/kinds/GoalStep_AssignWorker.h"
#include "game/missions/kinds/GoalStep_CollectFromExtractor.h"
#include "game/missions/kinds/GoalStep_CollectFromHUB.h"
#include "game/missions/kinds/GoalStep_DropFoodAtFoodDepot.h"
#include "game/missions/kinds/GoalStep_GetFreeReward.h"
#include "game/missions/kinds/GoalStep_GoToDesk.h"
#include "game/missions/kinds/GoalStep_KillEnemy.h"
#include "game/missions/kinds/GoalStep_OpenMiniMap.h"
#include "game/missions/kinds/GoalStep_RepairSpaceShip.h"
#include "game/missions/kinds/GoalStep_RepairSpaceShipStep.h"
#include "game/missions/kinds/GoalStep_SaveAstronaut.h"
#include "game/missions/kinds/GoalStep_SellResources.h"
#include "game/missions/kinds/GoalStep_UnlockExtractor.h"
#include "game/missions/kinds/GoalStep_UnlockExtractorByHour.h"
#include "game/missions/kinds/GoalStep_UnlockTransformator.h"
#include "game/missions/kinds/GoalStep_UpgradeCharacter_GoalFilter.h"
#include "game/missions/kinds/GoalStep_UpgradeExtractor.h"
#include "game/missions/kinds/GoalStep_UseTeleporter.h"
#include "game/missions/ui/GoalFilterView.h"
#include "game/missions/ui/GoalView.h"
#include "game/world/spaceship/Revivable_NewSpaceship.h"
#include "game/world/spaceship/Revivable_SpaceShip.h"
#include "game/world/structures/Revivable_Teleporter.h"
#include "game/world/workers/HUB_Worker.h"
#include "game/world/workers/Revivable_HUBWorkerHouse.h"
#include "game/missions/ui/GoalCurrencySpot.h"
#include "game/missions/ui/ProgressionView.h"
#include "game/player/Player.h"
#include "game/player/PlayerStack.h"
#include "game/player/camera/MainCamera.h"
#include "game/world/bubbles/BubbleSpot.h"
#include "game/world/revive/Revivable_Repairable.h"
#include "tests/game/framework/GameTestSupport.h"

namespace game {
namespace {

// Runs mission steps inside the real game scene. A test makes a step, sets its fields, calls
// CheckBegin, then either changes the real state or emits the signal the step listens to, and
// watches the shared counter of endings. Emitting a signal by hand tests the step's reaction
// alone, without playing out the action behind it.
class GoalStepKindsTest : public testing_support::GameTest {
 protected:
  // The shipped data is loaded first, then the services and the input and UI systems are set up,
  // and only then is the scene loaded, as its objects rely on them. The player's stack and the
  // currencies are looked up last, once the game phase is reached.
  void SetUp() override {
    ASSERT_TRUE(data.Load(std::string(OUTPOST_SOURCE_DIR) + "/data")) << data.Errors().ToString();
    // The validation animation is off so a mission ends in the frame its condition is met.
    InstallServices({"B_PULSING_VFX_MISSIONS_UI=false"});
    data.Install(world);
    eng::Input::Of(world);
    eng::ui::UiSystem::Of(world);
    ASSERT_TRUE(world.LoadScene("Game"));
    // Waits at most 900 frames, 15 s at 60 frames a second. The instance is tested before its
    // phase because it may not exist in the first frames.
    for (int i = 0; i < 900 && (!FSMManager::Instance() || FSMManager::Instance()->CurrentPhase != GamePhase::GAME); ++i)
      Frame();
    ASSERT_EQ(FSMManager::Instance()->CurrentPhase, GamePhase::GAME);
    stack = Player::Instance()->m_Stack.Get();
    wood = data.Find<CurrencyData>("Wood");
    metal = data.Find<CurrencyData>("Metal");
    root = &world.CreateObject("KindsUnderTest");
  }

  // A step of kind T on an object of its own, with a counter of its endings.
  template <class T>
  T& Make(const std::string& _Name) {
    // The step sits idle on its own object until the test calls CheckBegin, which leaves time to
    // set its fields after this returns.
    T& step = world.CreateObject(_Name, root).AddComponent<T>();
    // The counter is shared by all steps made in a test, so an expected value such as 2 includes
    // the endings of earlier steps. Loops that reuse it either reset it or compare with a saved
    // value.
    step.onStepEnded.Connect([this](GoalStep&) { ++ended; });
    return step;
  }
  eng::Object& Place(const std::string& _Name) { return world.CreateObject(_Name, root); }
  // A component of the shipped planet, by its object's name.
  template <class T>
  T* Find(const std::string& _Name) const {
    // The scene can hold several components of one type, so the object's name picks the right one.
    // The result is null when no name matches, and callers that depend on it assert first.
    for (T* c : world.FindAll<T>())
      if (c->GetObject().Name() == _Name) return c;
    return nullptr;
  }
  // Fills each need to its total and then asks for validation. The needs are exposed as const,
  // hence the cast, and writing the counts alone would not set off the payment's consequences.
  static void PayInFull(NeedCurrency& _Need) {
    for (const NeedCurrency::Need& n : _Need.GetNeeds()) const_cast<NeedCurrency::Need&>(n).SetGivenCount(n.GetTotalCount());
    _Need.CheckValidated();
  }
  // Counts the camera moves a step starts.
  void CountPans(GoalStep& _Step) {
    // Only the start of a move is counted, not its end. It must be connected before CheckBegin,
    // since the first move can start inside that call.
    _Step.onStepTransition.Connect([this](GoalStep&, bool _Started) {
      if (_Started) ++panCount;
    });
  }
  int panCount = 0;

  eng::DataLibrary data;
  PlayerStack* stack = nullptr;
  const CurrencyData* wood = nullptr;
  const CurrencyData* metal = nullptr;
  eng::Object* root = nullptr;
  int ended = 0;
};

TEST_F(GoalStepKindsTest, CollectCurrencyCountsTheCarriedAmountAndAsksToSellWhenTheBagIsTooFull) {
  struct Case {
    int woodBefore, metalBefore;
    bool doneAtBegin, sellHint;
  };
  // The bag holds 20; the mission wants 10 wood.
  const Case cases[] = {{12, 0, true, false}, {3, 12, false, true}, {3, 5, false, false}, {0, 10, false, false}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.woodBefore << " wood, " << c.metalBefore << " metal");
    // The stack outlives the case, so both currencies are emptied before the case's own amounts go
    // in.
    stack->ClearCurrency(*wood);
    stack->ClearCurrency(*metal);
    stack->GiveCurrency(*wood, c.woodBefore);
    stack->GiveCurrency(*metal, c.metalBefore);
    ended = 0;
    auto& step = Make<GoalStep_CollectCurrency>("Collect" + std::to_string(n++));
    step.m_CurrencyData = wood;
    step.m_Amount = 10;
    step.m_Wording = "Collect %v/%v %i";
    step.m_TargetTr.Reset(&Place("Trees"));
    step.m_GoalArrowTemplate = data.FindTemplate("goal_arrow");
    step.CheckBegin();
    EXPECT_EQ(ended, c.doneAtBegin ? 1 : 0);
    const ProgressionView& bar = *ProgressionView::Instance();
    EXPECT_EQ(bar.m_TutoArrowSell->ActiveSelf(), c.sellHint);
    // Searching backwards from position 0 finds the text only at the very start, which makes this
    // a "starts with" test.
    EXPECT_EQ(step.GetShownWording().rfind("Sell and\n", 0) == 0, c.sellHint) << step.GetShownWording();
    if (c.doneAtBegin) continue;
    EXPECT_NE(step.GetGoalArrow(), nullptr);
    stack->ClearCurrency(*metal);  // room again: the plain text and no hint
    EXPECT_FALSE(bar.m_TutoArrowSell->ActiveSelf());
    EXPECT_EQ(step.GetShownWording().rfind("Collect ", 0), 0u) << step.GetShownWording();
    // Tops the wood up to 9 whatever the case began with, then one more reaches 10, so the ending
    // is tied to the exact amount.
    stack->GiveCurrency(*wood, 9 - c.woodBefore);
    EXPECT_EQ(ended, 0) << "one short";
    stack->GiveCurrency(*wood, 1);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(step.GetGoalArrow(), nullptr);
  }
}

TEST_F(GoalStepKindsTest, ExtendBubbleWaitsForItsLevel) {
  BubbleSpot* east = nullptr;
  for (BubbleSpot* spot : world.FindAll<BubbleSpot>())
    if (spot->GetObject().Name() == "EastCloseBubble") east = spot;
  ASSERT_NE(east, nullptr);
  auto& toLevel2 = Make<GoalStep_ExtendBubble>("ToLevel2");
  // A step can wait for a given level or, with m_InflateUnlock, just for the bubble to open. The
  // number passed to onInflate is the level reached: 1 is short of level 2.
  toLevel2.m_BubbleSpot.Reset(east);
  toLevel2.m_InflateLevel = 2;
  toLevel2.CheckBegin();
  EXPECT_EQ(ended, 0);
  east->onInflate.Emit(1);
  EXPECT_EQ(ended, 0) << "the first inflation is not enough";
  east->onInflate.Emit(2);
  EXPECT_EQ(ended, 1);

  auto& open = Make<GoalStep_ExtendBubble>("Open");
  open.m_BubbleSpot.Reset(east);
  open.m_InflateUnlock = true;
  open.CheckBegin();
  // Level 0 is the opening itself, which is enough for a step that only wants the bubble unlocked.
  east->onInflate.Emit(0);
  EXPECT_EQ(ended, 2);

  // CenterBubble is open from the start: a mission to open it is done at once.
  BubbleSpot* center = nullptr;
  for (BubbleSpot* spot : world.FindAll<BubbleSpot>())
    if (spot->GetObject().Name() == "CenterBubble") center = spot;
  // The target is already open, so the step ends inside CheckBegin and leaves no arrow behind.
  auto& done = Make<GoalStep_ExtendBubble>("Done");
  done.m_BubbleSpot.Reset(center);
  done.m_InflateUnlock = true;
  done.CheckBegin();
  EXPECT_EQ(ended, 3);
  EXPECT_EQ(done.GetGoalArrow(), nullptr);
}

TEST_F(GoalStepKindsTest, PicksUnitsAndRepairsCompleteTheirKinds) {
  // A worker house's zone: the mission ends on the third pick, not the fourth.
  eng::Object& house = Place("House");
  auto& zone = house.AddComponent<CurrencyZone_Pickable>();
  // The amount is 3, and the signal carries no quantity, so one emission counts as one pick.
  auto& picks = Make<GoalStep_CollectFromWorkerHouse>("Picks");
  picks.m_CurrencyData = wood;
  picks.m_WorkerHouse.Reset(&zone);
  picks.m_Amount = 3;
  picks.m_Wording = "Take %v/%v %i";
  picks.m_SkipPanCam = true;
  picks.CheckBegin();
  // The first %v is the progress, the second the goal, and %i becomes a sprite tag named after the
  // currency.
  EXPECT_EQ(picks.GetShownWording(), "Take 0/3 <sprite name=\"Wood\">");
  zone.onPickCurrency.Emit();
  zone.onPickCurrency.Emit();
  EXPECT_EQ(ended, 0);
  zone.onPickCurrency.Emit();
  EXPECT_EQ(ended, 1);

  // One unit in the world; another unit's collection does not count.
  const eng::Template* unitTemplate = wood->m_Template;
  ASSERT_NE(unitTemplate, nullptr);
  // Far from the player, who would otherwise pick them up himself.
  const glm::quat still(1, 0, 0, 0);
  Currency* nugget = world.Instantiate(*unitTemplate, glm::vec3(90, 0, 90), still, root)->GetComponent<Currency>();
  Currency* other = world.Instantiate(*unitTemplate, glm::vec3(95, 0, 90), still, root)->GetComponent<Currency>();
  auto& unique = Make<GoalStep_CollectUniqueCurrency>("Nugget");
  // No currency is set on this step, yet its text shows the wood icon: the kind takes it from the
  // unit it watches.
  unique.m_TargetCurrency.Reset(nugget);
  unique.m_Wording = "Pick %v/%v %i";
  unique.CheckBegin();
  EXPECT_EQ(unique.GetShownWording(), "Pick 0/1 <sprite name=\"Wood\">");
  // Both units share a template and a currency, so this proves that the step tells them apart by
  // identity and not by type.
  other->onCollected.Emit(*other);
  EXPECT_EQ(ended, 1);
  nugget->onCollected.Emit(*nugget);
  EXPECT_EQ(ended, 2);

  // A structure: done once its needs are all paid; one already repaired ends at once.
  eng::Object& bridge = Place("Bridge");
  auto& need = bridge.AddComponent<NeedCurrency>();
  need.m_Needs.push_back({wood, 3});
  auto& repairable = bridge.AddComponent<Revivable_Repairable>();
  repairable.m_NeedCurrency.Reset(&need);
  // Lets the new structure start with its needs before a mission looks at it.
  Frame();
  auto& repair = Make<GoalStep_Repair>("Repair");
  repair.m_Repairable.Reset(&repairable);
  repair.CheckBegin();
  EXPECT_EQ(ended, 2);
  // Emitted without paying anything: the step trusts the validation signal and does not count the
  // needs again.
  need.onValidated.Emit();
  EXPECT_EQ(ended, 3);
}

TEST_F(GoalStepKindsTest, GuidanceKindsEndOnTheirControl) {
  auto& move = Make<GoalStep_LearnToMove>("Move");
  // With nothing to walk, the condition holds at once, but the step checks it during a frame, so
  // one has to pass before the ending is counted.
  move.m_DistanceToReach = 0;
  move.CheckBegin();
  Frame();
  EXPECT_EQ(ended, 1) << "a distance of 0 is walked on the first frame";

  MainCamera& camera = *MainCamera::Instance();
  auto& zoom = Make<GoalStep_ZoomOut>("Zoom");
  zoom.CheckBegin();
  EXPECT_TRUE(ProgressionView::Instance()->m_TutoArrowZoom->ActiveSelf());
  // True stands for zooming in, false for zooming out. The hint arrow on the zoom button stays
  // until the right direction is used.
  camera.onZoomButtonUsed.Emit(true);
  EXPECT_EQ(ended, 1) << "zooming in is not zooming out";
  camera.onZoomButtonUsed.Emit(false);
  EXPECT_EQ(ended, 2);
  EXPECT_FALSE(ProgressionView::Instance()->m_TutoArrowZoom->ActiveSelf());
}

// The asteroid falls, its units land on a ring around the spot at even angles, and each pick-up is
// counted; the asteroid mission follows that count.
TEST_F(GoalStepKindsTest, TheAsteroidScattersItsUnitsAndTheMissionCountsThem) {
  // Four units share the circle in steps of 360 / 4 = 90 degrees from the starting angle of 10:
  // 10, 100, 190 and 280.
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(GoalCurrencySpot::ScatterAngle(10, i, 4), 10.f + 90.f * i);
  eng::Object& spotObject = world.CreateObject("Spot", root);
  spotObject.GetTransform().SetPosition(glm::vec3(80, 0, 80));  // out of the player's reach
  GoalCurrencySpot& spot = spotObject.AddComponent<GoalCurrencySpot>();
  spot.m_CurrencyData = wood;
  spot.m_AsteroidTemplate = data.FindTemplate("zone_asteroid_fall");
  // With no fall and no scatter time, the five frames below are enough for the units to be in
  // place; real durations would need a longer wait.
  spot.m_AsteroidDuration = 0;
  spot.m_CurrencyDuration = 0;
  spot.m_RadiusRange = {2, 3};
  // One unit more than the mission asks for, so the ending is tied to m_Amount and not to an
  // emptied spot.
  spot.m_Count = 4;
  auto& step = Make<GoalStep_CollectFromAsteroid>("Asteroid");
  step.m_CurrencyData = wood;
  step.m_AsteroidSpot.Reset(&spot);
  step.m_Amount = 3;
  step.m_Wording = "Collect %v/%v %i";
  step.m_SkipPanCam = true;
  step.CheckBegin();
  Frames(5);
  ASSERT_EQ(spot.GetCurrencies().size(), 4u);
  for (const eng::Ref<Currency>& unit : spot.GetCurrencies()) {
    // The distance may lie anywhere in the radius range of 2 to 3; the small tolerance absorbs
    // float rounding at both edges.
    const float d = glm::distance(unit->GetTransform().Position(), spotObject.GetTransform().Position());
    EXPECT_GE(d, 2 - 1e-3f);
    EXPECT_LE(d, 3 + 1e-3f);
  }
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(ended, 0);
    // Units are taken by a rising index while they are being collected, so this relies on the spot
    // keeping picked-up units in its list.
    Currency& unit = *spot.GetCurrencies()[static_cast<std::size_t>(i)];
    unit.onCollected.Emit(unit);
  }
  EXPECT_EQ(spot.GetCollectedCount(), 3);
  EXPECT_EQ(step.GetAmountPicked(), 3);
  EXPECT_EQ(ended, 1);
}

// A kind whose target is missing says so and ends at once rather than stalling the track.
TEST_F(GoalStepKindsTest, AMissingTargetEndsTheMissionAtOnce) {
  auto& collect = Make<GoalStep_CollectCurrency>("NoTarget");
  // The currency is set so that the target is the only thing missing, and the reported field name
  // can be checked exactly.
  collect.m_CurrencyData = wood;
  collect.CheckBegin();
  auto& bubble = Make<GoalStep_ExtendBubble>("NoBubble");
  bubble.CheckBegin();
  auto& picks = Make<GoalStep_CollectFromWorkerHouse>("NoHouse");
  picks.CheckBegin();
  // Three steps without a target have each ended inside CheckBegin, with no frame run in between.
  EXPECT_EQ(ended, 3);
  EXPECT_EQ(collect.GetMissingReference(), "m_TargetTr");
}

// The collection kinds that take from a place end on the first take; the HUB one asks to sell
// first while the bag is full, and the food mission counts deliveries from 0.
TEST_F(GoalStepKindsTest, TakingFromAPlaceAndFeedingTheDepotCompleteTheirKinds) {
  GenerateCurrency* extractor = Find<GenerateCurrency>("Extractor_Wood");
  ASSERT_NE(extractor, nullptr);
  auto& take = Make<GoalStep_CollectFromExtractor>("Take");
  // The step has no currency of its own here; the icon in its text comes from the extractor.
  take.m_Extractor.Reset(extractor);
  take.m_Wording = "Take the %i";
  take.CheckBegin();
  EXPECT_EQ(take.GetShownWording(), "Take the <sprite name=\"Wood\">");
  EXPECT_EQ(ended, 0) << "never done at once";
  extractor->onPickCurrency.Emit();
  EXPECT_EQ(ended, 1);

  struct Case {
    int carried;
    bool prefix;
  };
  // 20 wood fills the bag, so the text starts with the request to sell and the sell arrow shows;
  // with 5 there is room and the plain text is used.
  for (const Case c : {Case{20, true}, Case{5, false}}) {
    SCOPED_TRACE(c.carried);
    stack->ClearCurrency(*wood);
    stack->GiveCurrency(*wood, c.carried);
    auto& hub = Make<GoalStep_CollectFromHUB>("Hub" + std::to_string(c.carried));
    hub.m_Wording = "Take what the HUB holds";
    hub.m_SkipPanCam = true;
    hub.CheckBegin();
    EXPECT_EQ(hub.GetShownWording().rfind("Sell and Take", 0) == 0, c.prefix) << hub.GetShownWording();
    EXPECT_EQ(ProgressionView::Instance()->m_TutoArrowSell->ActiveSelf(), c.prefix);
    // The counter is not reset between these cases, so the ending is measured against its value
    // just before the signal.
    const int before = ended;
    // The collection ends the step even in the full-bag case: the sell hint is advice and not a
    // condition.
    HUB::Instance()->onCurrencyCollected.Emit();
    EXPECT_EQ(ended, before + 1);
    EXPECT_FALSE(ProgressionView::Instance()->m_TutoArrowSell->ActiveSelf());
  }
  stack->ClearCurrency(*wood);

  FoodDepot& depot = *FoodDepot::Instance();
  auto& food = Make<GoalStep_DropFoodAtFoodDepot>("Food");
  food.m_Amount = depot.FoodQuantityStocked() + 3;
  food.m_Wording = "Feed %v";
  food.m_SkipPanCam = true;
  const int before = ended;
  food.CheckBegin();
  // The checks come before each delivery, so at pass i the step has counted i - 1 and is still
  // running. The third delivery is the one that ends it.
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(ended, before) << i;
    EXPECT_EQ(food.GetAmountDropped(), i - 1);
    depot.onFoodAdded.Emit();
  }
  auto& fed = Make<GoalStep_DropFoodAtFoodDepot>("Fed");
  fed.m_Amount = depot.FoodQuantityStocked();
  fed.CheckBegin();
  // Two endings are expected since the saved value: the food step on its third delivery, and the
  // second step at its start.
  EXPECT_EQ(ended, before + 2) << "the depot already holds that much food";
}

TEST_F(GoalStepKindsTest, SellingEndsWhenTheMoneyReachesTheGoalAndPointsAtSellingMeanwhile) {
  const CurrencyData* money = data.Find<CurrencyData>("Money");
  // The goals are set relative to the money already held, so the test does not depend on what the
  // player starts with.
  const int had = Player::Instance()->GetCurrencyCount(*money);
  auto& done = Make<GoalStep_SellResources>("Done");
  done.m_MoneyData = money;
  done.m_MoneyGoal = had;
  done.m_Wording = "Sell %v/%v %i";
  done.CheckBegin();
  EXPECT_EQ(ended, 1) << "already enough money";

  auto& sell = Make<GoalStep_SellResources>("Sell");
  sell.m_MoneyData = money;
  sell.m_MoneyGoal = had + 5;
  sell.m_Wording = "Sell %v/%v %i";
  sell.CheckBegin();
  EXPECT_EQ(sell.GetShownWording(), "Sell " + std::to_string(had) + "/" + std::to_string(had + 5) + " <sprite name=\"Money\">");
  EXPECT_TRUE(ProgressionView::Instance()->m_TutoArrowSell->ActiveSelf());
  // 4 of the 5 missing coins leave the mission running, and the next one reaches the goal exactly.
  // The money goes in through the stack, and the step hears of it without a frame.
  stack->GiveCurrency(*money, 4);
  EXPECT_EQ(ended, 1);
  stack->GiveCurrency(*money, 1);
  EXPECT_EQ(ended, 2);
  EXPECT_FALSE(ProgressionView::Instance()->m_TutoArrowSell->ActiveSelf());
}

// Guards: an arrow over each one standing, a camera move through all of them, the count of the
// fallen; one listed twice over the amount still lets the mission end.
TEST_F(GoalStepKindsTest, TheKillMissionCountsTheFallenAndShowsEachGuard) {
  std::vector<Enemy*> camp = world.FindAll<Enemy>();
  ASSERT_GE(camp.size(), 3u);
  struct Case {
    int deadAtBegin, amount;
    bool doneAtBegin;
    int deathsToEnd;
  };
  // The deaths still needed are the amount minus those dead at the start: 3 - 1 = 2 in the third
  // case. In the last case three guards are listed for an amount of 2, so the mission ends with
  // one still standing.
  const Case cases[] = {{3, 3, true, 0}, {0, 3, false, 3}, {1, 3, false, 2}, {0, 2, false, 2}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.deadAtBegin << " dead, amount " << c.amount);
    ended = 0;
    panCount = 0;
    // Three stand-ins watched by the mission; "dead" ones are switched off.
    std::vector<eng::Object*> guards;
    auto& kill = Make<GoalStep_KillEnemy>("Kill" + std::to_string(n++));
    for (int i = 0; i < 3; ++i) {
      eng::Object& guard = *world.Instantiate(*data.FindTemplate("camp_guard"), glm::vec3(70 + 3 * i, 0, 70), glm::quat(1, 0, 0, 0), root);
      // Switches off the first deadAtBegin guards, which the step counts as fallen: with 1, guard
      // 0 is off and guards 1 and 2 stand. Spacing them 3 apart gives the arrows and the camera
      // separate targets.
      guard.SetActive(i >= c.deadAtBegin);
      kill.m_Enemies.emplace_back(guard.GetComponent<Enemy>());
      guards.push_back(&guard);
    }
    kill.m_Amount = c.amount;
    kill.m_Wording = "Defeat %v/%v";
    kill.m_GoalArrowTemplate = data.FindTemplate("goal_arrow");
    // Connected before CheckBegin because the tour of the guards starts its first leg inside that
    // call.
    CountPans(kill);
    kill.CheckBegin();
    EXPECT_EQ(ended, c.doneAtBegin ? 1 : 0);
    EXPECT_EQ(kill.GetShownWording(), "Defeat " + std::to_string(c.deadAtBegin) + "/" + std::to_string(c.amount));
    if (c.doneAtBegin) continue;
    // Arrows go only to guards still standing, so one dead at the start leaves 2.
    EXPECT_EQ(kill.GetArrowCount(), 3 - c.deadAtBegin);
    EXPECT_EQ(panCount, 1) << "the first leg starts at once";
    for (int d = 0; d < c.deathsToEnd; ++d) {
      EXPECT_EQ(ended, 0);
      // Starts at the first guard still standing, so a guard that was counted as dead at the
      // beginning is not killed again.
      Enemy* enemy = guards[static_cast<std::size_t>(c.deadAtBegin + d)]->GetComponent<Enemy>();
      enemy->onDied.Emit(*enemy, true);
    }
    EXPECT_EQ(ended, 1);
    // Zero arrows also holds when a guard is left over: the ending clears them all and not just
    // those of the fallen.
    EXPECT_EQ(kill.GetArrowCount(), 0);
  }
}

// The kinds that mirror a need: the current-goal mark while they run, the lines of what is still
// needed, done at once when the target already works, and the end when it is paid.
TEST_F(GoalStepKindsTest, PayingKindsMirrorTheNeedsMarkTheTargetAndEndWhenPaid) {
  GenerateCurrency* extractor = Find<GenerateCurrency>("Extractor_Wood");
  GenerateCurrencyByHour* mine = Find<GenerateCurrencyByHour>("HourlyMine_Gold");
  Converter* converter = Find<Converter>("Converter_Plank");
  Revivable_NewSpaceship* ship = Find<Revivable_NewSpaceship>("SpaceShip_Level_1");
  ASSERT_TRUE(extractor && mine && converter && ship);
  auto& unlock = Make<GoalStep_UnlockExtractor>("Unlock");
  unlock.m_Extractor.Reset(extractor);
  auto& hourly = Make<GoalStep_UnlockExtractorByHour>("Hourly");
  hourly.m_Extractor.Reset(mine);
  auto& plank = Make<GoalStep_UnlockTransformator>("Plank");
  plank.m_Transformator.Reset(converter);
  auto& step0 = Make<GoalStep_RepairSpaceShipStep>("Ship0");
  step0.m_SpaceShip.Reset(ship);
  step0.m_StepIndex = 0;
  // Pairs a step with a way to read the current-goal mark on its target, as the targets have
  // different types.
  struct Case {
    PayGoalStep* step;
    std::function<bool()> marked;
  };
  const Case cases[] = {{&unlock, [&] { return extractor->IsCurrentGoal(); }},
                        {&hourly, [&] { return mine->IsCurrentGoal(); }},
                        {&plank, [] { return false; }},
                        {&step0, [&] { return ship->IsCurrentGoal(); }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step->GetObject().Name());
    ended = 0;
    c.step->m_Wording = "Pay %i";
    c.step->m_SkipPanCam = true;
    c.step->CheckBegin();
    ASSERT_EQ(ended, 0);
    // The mirrored need is available only once the step has begun. Paying it, and not emitting a
    // signal, makes the real target go to work.
    NeedCurrency* need = c.step->GetMirroredNeed();
    ASSERT_NE(need, nullptr);
    const NeedCurrency::Need& first = need->GetNeeds().front();
    // The panel finds its lines by the currency's save key, so the need's own data gives the key
    // to look for.
    const CurrencyLine* line = GoalView::Instance()->GetCurrencyLine(first.m_Data->m_SaveKey);
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->GetObject().ActiveSelf());
    if (c.step != &plank) {
      EXPECT_TRUE(c.marked());
    }
    PayInFull(*need);
    if (c.step == &step0) {
      // The ship's step waits for the permanent-bonus choice the repaired step opens: it goes
      // on only once the player has picked a card and closed the choice.
      BonusManager* bonuses = BonusManager::Instance();
      ASSERT_NE(bonuses, nullptr);
      // The choice opens some time after the payment, so up to 300 frames, 5 s, are allowed. The
      // step must stay open and the target marked during that wait.
      for (int i = 0; i < 300 && !bonuses->IsPermaChoiceOpen(); ++i) Frame();
      ASSERT_TRUE(bonuses->IsPermaChoiceOpen());
      EXPECT_EQ(ended, 0) << "the ship's step ended before its choice";
      EXPECT_TRUE(c.marked());
      ASSERT_FALSE(bonuses->GetPermaChoices().empty());
      // A card has to be picked before the choice is closed; the step goes on only after both.
      bonuses->OnPermaChoiceButton(*bonuses->GetPermaChoices().front());
      bonuses->EndPermaBonusChoice();
    }
    // Targets take different times to finish reviving, so this stops at the first ending or after
    // 600 frames, 10 s.
    for (int i = 0; i < 600 && ended == 0; ++i) Frame();
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(c.marked());
  }
  EXPECT_EQ(plank.GetShownWording(), "Pay <sprite name=\"Plank\">");
  // Now they work: the same missions are done at once.
  auto& again = Make<GoalStep_UnlockExtractor>("Again");
  // Depends on the loop above having paid for this same extractor: it now works, so the new step
  // has nothing to wait for.
  again.m_Extractor.Reset(extractor);
  ended = 0;
  again.CheckBegin();
  EXPECT_EQ(ended, 1);
}

TEST_F(GoalStepKindsTest, TheNeedsMirrorFollowsPaymentsAndTheCarriedStack) {
  const CurrencyData* gold = data.Find<CurrencyData>("Gold");
  // Built switched off, so the structure starts from its needs as set here.
  eng::Object& house = Place("House");
  house.SetActive(false);
  auto& need = house.AddComponent<NeedCurrency>();
  need.m_Needs.push_back({wood, 10});
  need.m_Needs.push_back({metal, 5});
  need.m_Needs.push_back({gold, 4});
  auto& repairable = house.AddComponent<Revivable_Repairable>();
  repairable.m_NeedCurrency.Reset(&need);
  house.SetActive(true);
  Frame();
  // Without wood or metal in the bag, both lines start in the plain colour that the later
  // comparison relies on.
  stack->ClearCurrency(*wood);
  stack->ClearCurrency(*metal);
  auto& repair = Make<GoalStep_Repair>("Repair");
  repair.m_Repairable.Reset(&repairable);
  repair.CheckBegin();
  GoalView& panel = *GoalView::Instance();
  const CurrencyLine* woodLine = panel.GetCurrencyLine("Wood");
  const CurrencyLine* metalLine = panel.GetCurrencyLine("Metal");
  ASSERT_TRUE(woodLine && metalLine && panel.GetCurrencyLine("Gold"));
  // The count is plain or rich text, as the line's template has it.
  auto text = [](const CurrencyLine* _Line) -> const eng::ui::Label& {
    return _Line->m_CountText ? *_Line->m_CountText : *_Line->m_CountTmp;
  };
  // Expected texts are read from the need and not written as numbers, so the check is that the
  // panel agrees with the structure.
  EXPECT_EQ(text(woodLine).GetText(), std::to_string(need.GetNeeds()[0].GetRemCount()));
  // Paying metal changes its line only.
  const_cast<NeedCurrency::Need&>(need.GetNeeds()[1]).SetGivenCount(2);
  // Setting the given count is silent, so the change has to be announced before the panel
  // refreshes its lines.
  need.onChanged.Emit();
  EXPECT_EQ(text(metalLine).GetText(), std::to_string(need.GetNeeds()[1].GetRemCount()));
  EXPECT_EQ(text(woodLine).GetText(), std::to_string(need.GetNeeds()[0].GetRemCount()));
  // Carrying enough wood colours its line.
  const glm::vec4 plain = text(woodLine).m_Color;
  // Gives exactly the amount still missing, the smallest that counts as enough. The metal line
  // keeps the plain colour, so each line is judged by its own currency.
  stack->GiveCurrency(*wood, need.GetNeeds()[0].GetRemCount());
  EXPECT_NE(text(woodLine).m_Color, plain);
  EXPECT_EQ(text(metalLine).m_Color, plain);
  need.onValidated.Emit();
  EXPECT_EQ(panel.GetCurrencyLine("Wood"), nullptr) << "the lines go with the mission";
}

// The older ship: paid, it still waits for the departure; the mission ends when the game enters
// WAITING_TO_LAUNCH and its reward is paid there, whatever the panel does.
TEST_F(GoalStepKindsTest, TheOlderShipMissionEndsOnlyAtTheDeparture) {
  eng::Object& shipObject = Place("OldShip");
  auto& need = shipObject.AddComponent<NeedCurrency>();
  need.m_Needs.push_back({wood, 3});
  auto& ship = shipObject.AddComponent<Revivable_SpaceShip>();
  ship.m_NeedCurrency.Reset(&need);
  Frame();
  auto& repair = Make<GoalStep_RepairSpaceShip>("Repair");
  repair.m_SpaceShip.Reset(&ship);
  repair.m_Wording = "Repair the %i";
  repair.m_SkipPanCam = true;
  repair.m_GoalArrowTemplate = data.FindTemplate("goal_arrow");
  repair.CheckBegin();
  ASSERT_NE(repair.GetGoalArrow(), nullptr);
  // The arrow hovers 3 units above the ship's origin.
  EXPECT_FLOAT_EQ(repair.GetGoalArrow()->GetTransform().Position().y, shipObject.GetTransform().Position().y + 3);
  need.onValidated.Emit();
  EXPECT_EQ(ended, 0) << "paid is not gone";
  // The phase signal is emitted by hand and the manager's own phase stays as it was. The second
  // value is the phase being entered: the first emission enters GAME and must be ignored, the next
  // enters WAITING_TO_LAUNCH and ends the step.
  FSMManager::onGamePhaseChanged.Emit(GamePhase::GAME, GamePhase::GAME);
  EXPECT_EQ(ended, 0);
  FSMManager::onGamePhaseChanged.Emit(GamePhase::GAME, GamePhase::WAITING_TO_LAUNCH);
  EXPECT_EQ(ended, 1);
}

TEST_F(GoalStepKindsTest, TheStrandedAstronautMissionOutlastsItsBubblesPayment) {
  HUB_Worker* worker = Find<HUB_Worker>("HUBWorker_2");
  BubbleSpot* south = Find<BubbleSpot>("SouthCloseBubble");
  ASSERT_TRUE(worker && south);
  auto& save = Make<GoalStep_SaveAstronaut>("Save");
  // The step watches two targets: the bubble supplies the needs shown in the panel, and the
  // astronaut decides the ending.
  save.m_Astronauts.Reset(worker);
  save.m_BubbleSpot.Reset(south);
  // There is no currency to show in this text, so the icon is named directly.
  save.m_Icon = "Worker";
  save.m_Wording = "Rescue the %i";
  CountPans(save);
  save.CheckBegin();
  ASSERT_EQ(ended, 0);
  EXPECT_EQ(panCount, 1);
  NeedCurrency* need = save.GetMirroredNeed();
  ASSERT_NE(need, nullptr);
  EXPECT_NE(GoalView::Instance()->GetCurrencyLine(need->GetNeeds().front().m_Data->m_SaveKey), nullptr);
  // Stands for the bubble being paid. In the other paying kinds of this suite the payment leads to
  // the ending; here the step has to keep running until the astronaut is revived.
  need->onValidated.Emit();
  EXPECT_EQ(ended, 0) << "the bubble is paid; the astronaut is not yet free";
  worker->onRevived.Emit(true, false);
  EXPECT_EQ(ended, 1);
}

// The desk missions: done at once when the upgrade is there (the desk one without a validation),
// the upgrade notification for their upgrade only, and the teaching filter 0.1 s after the upgrade
// tab opens (a tutorial step) or a camera move instead (not one).
TEST_F(GoalStepKindsTest, DeskMissionsFollowTheUpgradeAndTheFilterWaitsForTheUpgradeTab) {
  const UpgradeData* bag = DeskManager::Instance()->GetUpgrade("Stacking");
  const UpgradeData* speed = DeskManager::Instance()->GetUpgrade("Speed");
  ASSERT_TRUE(bag && speed);
  eng::Object& desk = Desk_Character::Instance()->GetObject();
  auto& reached = Make<GoalStep_GoToDesk>("Reached");
  reached.m_DeskTr.Reset(&desk);
  reached.m_UpgradeData = bag;
  // Level 0 is met by any upgrade, so this step ends before it has filled in its text and without
  // the panel's validation.
  reached.m_UpgradeLevel = 0;
  reached.m_Wording = "Go";
  reached.CheckBegin();
  EXPECT_EQ(ended, 1);
  EXPECT_TRUE(reached.GetShownWording().empty()) << "skipped before any text";
  EXPECT_FALSE(GoalView::Instance()->IsValidating());

  auto& go = Make<GoalStep_GoToDesk>("Go");
  go.m_DeskTr.Reset(&desk);
  go.m_UpgradeData = bag;
  // One level above the current one keeps the step from ending at its start.
  go.m_UpgradeLevel = bag->GetLevel() + 1;
  go.m_SkipPanCam = true;
  go.CheckBegin();
  EXPECT_EQ(ended, 1);
  // Reaching the desk is enough: the bag's level has not moved, yet the mission ends.
  Desk_Character::Instance()->Reach();
  EXPECT_EQ(ended, 2);

  for (const bool tuto : {true, false}) {
    SCOPED_TRACE(tuto ? "tutorial" : "not a tutorial");
    ended = 0;
    panCount = 0;
    auto& upgrade = Make<GoalStep_UpgradeCharacter_GoalFilter>(tuto ? "Tuto" : "Plain");
    upgrade.m_IsTuto = tuto;
    upgrade.m_DeskTr.Reset(&desk);
    upgrade.m_UpgradeData = bag;
    upgrade.m_UpgradeLevel = bag->GetLevel() + 1;
    upgrade.m_Wording = "Upgrade";
    CountPans(upgrade);
    upgrade.CheckBegin();
    // The tutorial step relies on the filter for guidance and makes no camera move; the other
    // makes the move and places no filter.
    EXPECT_EQ(panCount, tuto ? 0 : 1);
    DeskView& view = *DeskView::Instance();
    view.Show(false);
    Frames(2);  // 1/30 s
    EXPECT_FALSE(upgrade.IsFilterPlaced());
    // Together with the 2 frames before it this makes 14 frames, about 0.23 s, beyond the 0.1 s
    // delay, whereas the earlier check at 0.03 s is still inside it.
    Frames(12);
    EXPECT_EQ(upgrade.IsFilterPlaced(), tuto);
    EXPECT_EQ(GoalFilterView::Instance()->IsVisible(), tuto);
    // The notification names the upgrade concerned. Speed is not the one this step watches, so it
    // has no effect even with a high level.
    DeskManager::Instance()->onUpgrade.Emit(*speed, 5, 1, false);
    EXPECT_EQ(ended, 0) << "another upgrade";
    DeskManager::Instance()->onUpgrade.Emit(*bag, bag->GetLevel() + 1, 1, false);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(GoalFilterView::Instance()->IsVisible());
    // The desk view is shared by both cases, so it is closed and given half a second to settle
    // before the next one opens it again.
    view.OnCloseButton();
    Frames(30);
  }
}

TEST_F(GoalStepKindsTest, MachineUpgradesWorkerJobsAndTeleportsCompleteTheirKinds) {
  GenerateCurrency* extractor = Find<GenerateCurrency>("Extractor_Wood");
  auto& upgrade = Make<GoalStep_UpgradeExtractor>("Upgrade");
  upgrade.m_Extractor.Reset(extractor);
  upgrade.m_UpgradeLevel = extractor->GetLevel() + 1;
  upgrade.m_SkipPanCam = true;
  upgrade.CheckBegin();
  // The signal only prompts a look at the extractor's level, which is still one short, so the step
  // keeps running.
  extractor->onUpgrade.Emit();
  EXPECT_EQ(ended, 0) << "the level did not change";

  Revivable_HUBWorkerHouse* house = Find<Revivable_HUBWorkerHouse>("HUBWorkerHouse_1");
  ASSERT_NE(house, nullptr);
  // The house has to start without an assigned worker; otherwise the step below would be done at
  // once and the test would prove nothing.
  ASSERT_FALSE(house->WorkerHasAffectation());
  auto& assign = Make<GoalStep_AssignWorker>("Assign");
  assign.m_WorkerHouse.Reset(house);
  assign.m_SkipPanCam = true;
  assign.CheckBegin();
  // Here too the step checks the house's real state when it hears the signal, and there is still
  // no assignment.
  house->onWorkerAffectation.Emit();
  EXPECT_EQ(ended, 0) << "no job chosen";

  Revivable_Teleporter* pad = Find<Revivable_Teleporter>("Teleporter_Center");
  auto& teleport = Make<GoalStep_UseTeleporter>("Teleport");
  teleport.m_Teleporter.Reset(pad);
  teleport.m_SkipPanCam = true;
  teleport.CheckBegin();
  EXPECT_EQ(ended, 0) << "never done at once";
  pad->onPlayerTeleportation.Emit();
  // A count of 1 also shows that the two earlier steps are still running, as they share the
  // counter.
  EXPECT_EQ(ended, 1);
}

// A stand-in for the shop, with its daily reward claimable.
class FakeShop : public eng::Component, public IShopFreeReward {
 public:
  static void BindFields(eng::Fields<FakeShop>&) {}
  bool IsShopInitialized() const override { return true; }
  bool CanClaimDailyReward() const override { return m_Claimable; }
  // Reports the shop as closed, so a step that begins points at the shop button first. Opening and
  // closing are then played by emitting onShopOpened.
  bool IsShopViewVisible() const override { return false; }
  void EnableDailyRewardArrow(bool _Enabled) override { m_RewardArrow = _Enabled; }
  void ScrollToTop() override { ++m_Scrolls; }
  // Changed by the test to make the reward unavailable for a later step.
  bool m_Claimable = true;
  bool m_RewardArrow = false;
  int m_Scrolls = 0;
};

TEST_F(GoalStepKindsTest, TheMapAndFreeRewardMissionsPointAtTheRightButton) {
  MainCamera& camera = *MainCamera::Instance();
  const ProgressionView& bar = *ProgressionView::Instance();
  auto& map = Make<GoalStep_OpenMiniMap>("Map");
  map.CheckBegin();
  EXPECT_TRUE(bar.m_TutoArrowZoom->ActiveSelf()) << "zoomed in: the zoom button first";
  EXPECT_FALSE(bar.m_TutoArrowMiniMap->ActiveSelf());
  // False means that the camera is now zoomed out, which moves the hint from the zoom button to
  // the map button without restarting the step.
  camera.onZoomStatusChanged.Emit(false);
  EXPECT_FALSE(bar.m_TutoArrowZoom->ActiveSelf());
  EXPECT_TRUE(bar.m_TutoArrowMiniMap->ActiveSelf());
  MapView::Instance()->OnClick();
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(bar.m_TutoArrowMiniMap->ActiveSelf());

  // No shop in the scene: nothing to claim, done at once.
  auto& none = Make<GoalStep_GetFreeReward>("NoShop");
  // Runs before the fake shop is created further down, and so covers the case where no shop can be
  // found.
  none.CheckBegin();
  EXPECT_EQ(ended, 2);

  FakeShop& shop = Place("Shop").AddComponent<FakeShop>();
  // Done before the gift step begins, so that the step runs with the tutorial already behind it.
  SaveManager::Instance()->SetTutoDone();
  auto& gift = Make<GoalStep_GetFreeReward>("Gift");
  gift.CheckBegin();
  ASSERT_EQ(ended, 2);
  EXPECT_TRUE(bar.m_TutoArrowShop->ActiveSelf());
  EXPECT_FALSE(shop.m_RewardArrow);
  // While the shop is open the hint moves from the shop button to the reward inside, and the list
  // scrolls up once to show it. Closing without claiming brings the first hint back, so the step
  // can be resumed.
  shop.onShopOpened.Emit(true);
  EXPECT_FALSE(bar.m_TutoArrowShop->ActiveSelf());
  EXPECT_TRUE(shop.m_RewardArrow);
  EXPECT_EQ(shop.m_Scrolls, 1);
  shop.onShopOpened.Emit(false);
  EXPECT_TRUE(bar.m_TutoArrowShop->ActiveSelf());
  EXPECT_FALSE(shop.m_RewardArrow);
  // The claim ends the step although the shop was last reported closed, and it takes the remaining
  // arrow away.
  shop.onDailyRewardClaimed.Emit();
  EXPECT_EQ(ended, 3);
  EXPECT_FALSE(bar.m_TutoArrowShop->ActiveSelf());

  shop.m_Claimable = false;
  auto& later = Make<GoalStep_GetFreeReward>("Later");
  later.CheckBegin();
  EXPECT_EQ(ended, 4) << "not claimable now: done at once";
}

// Replaying a step's camera move from the panel; a step that skips its moves ignores the replay.
TEST_F(GoalStepKindsTest, TheReplayPlaysTheMoveAgainUnlessTheStepSkipsIt) {
  for (const bool skip : {false, true}) {
    SCOPED_TRACE(skip);
    panCount = 0;
    auto& teleport = Make<GoalStep_UseTeleporter>(skip ? "Skip" : "Show");
    teleport.m_Teleporter.Reset(Find<Revivable_Teleporter>("Teleporter_Center"));
    teleport.m_SkipPanCam = skip;
    CountPans(teleport);
    teleport.CheckBegin();
    EXPECT_EQ(panCount, skip ? 0 : 1);
    // The panel's replay adds one move to the first, giving 2; a step that skips its moves stays
    // at 0.
    GoalView::Instance()->onReplayPanCamera.Emit(true);
    EXPECT_EQ(panCount, skip ? 0 : 2);
    // Ends the step so that it stops listening to the panel. Left running, the first step could
    // answer the second case's replay and raise the count that is expected to stay 0.
    teleport.m_Teleporter->onPlayerTeleportation.Emit();
  }
}

}  // namespace
}  // namespace game
