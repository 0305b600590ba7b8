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

class GoalStepKindsTest : public testing_support::GameTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(data.Load(std::string(OUTPOST_SOURCE_DIR) + "/data")) << data.Errors().ToString();
    // The validation animation is off so a mission ends in the frame its condition is met.
    InstallServices({"B_PULSING_VFX_MISSIONS_UI=false"});
    data.Install(world);
    eng::Input::Of(world);
    eng::ui::UiSystem::Of(world);
    ASSERT_TRUE(world.LoadScene("Game"));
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
    T& step = world.CreateObject(_Name, root).AddComponent<T>();
    step.onStepEnded.Connect([this](GoalStep&) { ++ended; });
    return step;
  }
  eng::Object& Place(const std::string& _Name) { return world.CreateObject(_Name, root); }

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
    EXPECT_EQ(step.GetShownWording().rfind("Sell and\n", 0) == 0, c.sellHint) << step.GetShownWording();
    if (c.doneAtBegin) continue;
    EXPECT_NE(step.GetGoalArrow(), nullptr);
    stack->ClearCurrency(*metal);  // room again: the plain text and no hint
    EXPECT_FALSE(bar.m_TutoArrowSell->ActiveSelf());
    EXPECT_EQ(step.GetShownWording().rfind("Collect ", 0), 0u) << step.GetShownWording();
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
  east->onInflate.Emit(0);
  EXPECT_EQ(ended, 2);

  // CenterBubble is open from the start: a mission to open it is done at once.
  BubbleSpot* center = nullptr;
  for (BubbleSpot* spot : world.FindAll<BubbleSpot>())
    if (spot->GetObject().Name() == "CenterBubble") center = spot;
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
  auto& picks = Make<GoalStep_CollectFromWorkerHouse>("Picks");
  picks.m_CurrencyData = wood;
  picks.m_WorkerHouse.Reset(&zone);
  picks.m_Amount = 3;
  picks.m_Wording = "Take %v/%v %i";
  picks.m_SkipPanCam = true;
  picks.CheckBegin();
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
  unique.m_TargetCurrency.Reset(nugget);
  unique.m_Wording = "Pick %v/%v %i";
  unique.CheckBegin();
  EXPECT_EQ(unique.GetShownWording(), "Pick 0/1 <sprite name=\"Wood\">");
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
  Frame();
  auto& repair = Make<GoalStep_Repair>("Repair");
  repair.m_Repairable.Reset(&repairable);
  repair.CheckBegin();
  EXPECT_EQ(ended, 2);
  need.onValidated.Emit();
  EXPECT_EQ(ended, 3);
}

TEST_F(GoalStepKindsTest, GuidanceKindsEndOnTheirControl) {
  auto& move = Make<GoalStep_LearnToMove>("Move");
  move.m_DistanceToReach = 0;
  move.CheckBegin();
  Frame();
  EXPECT_EQ(ended, 1) << "a distance of 0 is walked on the first frame";

  MainCamera& camera = *MainCamera::Instance();
  auto& zoom = Make<GoalStep_ZoomOut>("Zoom");
  zoom.CheckBegin();
  EXPECT_TRUE(ProgressionView::Instance()->m_TutoArrowZoom->ActiveSelf());
  camera.onZoomButtonUsed.Emit(true);
  EXPECT_EQ(ended, 1) << "zooming in is not zooming out";
  camera.onZoomButtonUsed.Emit(false);
  EXPECT_EQ(ended, 2);
  EXPECT_FALSE(ProgressionView::Instance()->m_TutoArrowZoom->ActiveSelf());
}

// The asteroid falls, its units land on a ring around the spot at even angles, and each pick-up is
// counted; the asteroid mission follows that count.
TEST_F(GoalStepKindsTest, TheAsteroidScattersItsUnitsAndTheMissionCountsThem) {
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(GoalCurrencySpot::ScatterAngle(10, i, 4), 10.f + 90.f * i);
  eng::Object& spotObject = world.CreateObject("Spot", root);
  spotObject.GetTransform().SetPosition(glm::vec3(80, 0, 80));  // out of the player's reach
  GoalCurrencySpot& spot = spotObject.AddComponent<GoalCurrencySpot>();
  spot.m_CurrencyData = wood;
  spot.m_AsteroidTemplate = data.FindTemplate("zone_asteroid_fall");
  spot.m_AsteroidDuration = 0;
  spot.m_CurrencyDuration = 0;
  spot.m_RadiusRange = {2, 3};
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
    const float d = glm::distance(unit->GetTransform().Position(), spotObject.GetTransform().Position());
    EXPECT_GE(d, 2 - 1e-3f);
    EXPECT_LE(d, 3 + 1e-3f);
  }
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(ended, 0);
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
  collect.m_CurrencyData = wood;
  collect.CheckBegin();
  auto& bubble = Make<GoalStep_ExtendBubble>("NoBubble");
  bubble.CheckBegin();
  auto& picks = Make<GoalStep_CollectFromWorkerHouse>("NoHouse");
  picks.CheckBegin();
  EXPECT_EQ(ended, 3);
  EXPECT_EQ(collect.GetMissingReference(), "m_TargetTr");
}

}  // namespace
}  // namespace game
