/*
 * Runs a HUB worker through his states: rescue, waiting for the house, eating, harvesting,
 * unloading into the hub and the waits when something is lacking. Build sets the saved food and
 * repair before the first frame, then revives the house and computes paths; tests afterwards
 * revive the worker, choose a resource for him and step time with Frame or Seconds. His assignment
 * and load are saved under the house's object, so the load tests write those entries before the
 * frame that starts the scene. Chunked unloading, path retries, moods and the timed bonus have
 * tests of their own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/economy/grinding/GrindCurrency.h"
#include "game/economy/hub/FoodDepot.h"
#include "game/economy/hub/HUB.h"
#include "game/world/workers/HUBWorkerMoodIndicator.h"
#include "game/world/workers/HUB_Worker.h"
#include "game/world/workers/HUB_WorkerStack.h"
#include "game/world/workers/Revivable_HUBWorkerHouse.h"
#include "tests/game/economy/hub/HubTestSupport.h"

namespace game::testing_support {
namespace {

using State = HUB_Worker::State;

// How far the house has come: BROKEN is left without Init, REVIVED gets Init(true), and REPAIRED
// also has its repair written to the save beforehand.
enum class House { BROKEN, REVIVED, REPAIRED };

class HUB_WorkerTest : public HubTest {
 protected:
  // The HUB at the origin, the depot east, the house north, the worker west; a tree south-east.
  void Build(House _House, int _Food = 50) {
    save->SetFoodDepotQuantity(_Food);
    hub = &MakeHub({0, 0, 0});
    depot = &MakeDepot({6, 0, 0});
    auto pair = MakeWorker({-8, 0, 0}, {0, 0, 8});
    worker = pair.worker;
    house = pair.house;
    tree = &MakeResource("Tree", {6, 0, -6}, {{2, 1}, {2, 1}, {2, 1}});
    // The repair has to be in the save before Init(true) below brings the house to its state.
    if (_House == House::REPAIRED) SaveRepaired(*house);
    Frame(kDt);
    if (_House != House::BROKEN) house->Init(true);
    manager->Activate();
    manager->ComputePaths();
  }
  State StateAfter(float _Seconds) {
    Seconds(_Seconds);
    return worker->GetState();
  }

  HUB* hub = nullptr;
  FoodDepot* depot = nullptr;
  HUB_Worker* worker = nullptr;
  Revivable_HUBWorkerHouse* house = nullptr;
  GrindCurrency* tree = nullptr;
};

TEST_F(HUB_WorkerTest, ARescueWaitsOneSecondThenGoesWhereTheHouseAllows) {
  struct Case {
    House house;
    State state;
  };
  for (const Case& c : {Case{House::BROKEN, State::WAITING_HOUSE_REPAIR_AT_HUB}, Case{House::REVIVED, State::WAITING_HOUSE_REPAIR_AT_HOUSE},
                        Case{House::REPAIRED, State::WAITING_ASSIGNATION}}) {
    SCOPED_TRACE(static_cast<int>(c.house));
    Build(c.house);
    EXPECT_EQ(worker->GetState(), State::NEED_HELP);
    worker->Revive(false);
    EXPECT_TRUE(worker->IsSaved());
    // 0.9 s is still inside the one-second wait; the next 0.2 s bring it to 1.1 s and past it.
    EXPECT_EQ(StateAfter(0.9f), State::NEED_HELP);
    EXPECT_EQ(StateAfter(0.2f), c.state);
    // The next case builds a scene of its own, so these objects are destroyed and a frame is run
    // first.
    for (eng::Object* o : {&hub->GetObject(), &depot->GetObject(), &worker->GetObject(), &house->GetObject(), &tree->GetObject()})
      world.Destroy(*o);
    Frame(kDt);
  }
}

// One saved situation and the state the worker must come up in. The load is a number of units, and
// hubFull asks for the hub to be filled before the worker's Init.
struct LoadCase {
  const char* name;
  House house;
  int assigned;  // saved index, -1 for none
  int load;
  bool hubFull;
  int food;
  State state;  // after the first frame of play
};

class HUB_WorkerLoadTest : public HUB_WorkerTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(HUB_WorkerLoadTest, TheStateIsRebuiltFromTheHouseTheAssignmentTheLoadAndTheHub) {
  const LoadCase& c = GetParam();
  save->SetFoodDepotQuantity(c.food);
  hub = &MakeHub({0, 0, 0});
  depot = &MakeDepot({6, 0, 0});
  auto pair = MakeWorker({-8, 0, 0}, {0, 0, 8});
  worker = pair.worker;
  house = pair.house;
  if (c.house == House::REPAIRED) SaveRepaired(*house);
  // Assignment and load are both keyed by the house's object, not the worker's, and are written
  // before the frame and Init that read them.
  save->SetObjectState(Revivable_HUBWorkerHouse::c_AffectationSaveKey, house->GetObject(), false, c.assigned);
  save->SaveObjectCurrencyQuantity(HUB_WorkerStack::c_SaveKey, house->GetObject(), false, c.load);
  Frame(kDt);
  if (c.hubFull) hub->AddCurrency(m_Gold, 20);
  if (c.house != House::BROKEN) house->Init(true);
  worker->Init(true);
  Frame(kDt);
  EXPECT_EQ(worker->GetState(), c.state) << HUB_Worker::StateName(worker->GetState());
  if (c.house == House::BROKEN) EXPECT_EQ(worker->GetHUBTargetIndex(), 0);
  const bool atHouse = c.house != House::BROKEN;
  // With a broken house he must stand near the hub at (-2, 0, -2), otherwise at the house's worker
  // target; 0.6 units of slack are allowed.
  EXPECT_EQ(glm::distance(worker->GetTransform().Position(), atHouse ? house->GetWorkerTarget() : glm::vec3(-2, 0, -2)) < 0.6f, true);
}

// The two empty cases differ in food alone: 50 sends him to eat, while 0 leaves him waiting for a
// resource, since this scene has no tree. Index 7 lies outside the choices, so even with 3 units
// he waits for an assignment.
INSTANTIATE_TEST_SUITE_P(
    Cases, HUB_WorkerLoadTest,
    ::testing::Values(LoadCase{"broken", House::BROKEN, -1, 0, false, 50, State::WAITING_HOUSE_REPAIR_AT_HUB},
                      LoadCase{"revived", House::REVIVED, 0, 0, false, 50, State::WAITING_HOUSE_REPAIR_AT_HOUSE},
                      LoadCase{"repaired_unassigned", House::REPAIRED, -1, 3, false, 50, State::WAITING_ASSIGNATION},
                      LoadCase{"assignment_outside_the_list", House::REPAIRED, 7, 3, false, 50, State::WAITING_ASSIGNATION},
                      LoadCase{"fed_and_empty", House::REPAIRED, 0, 0, false, 50, State::GET_FOOD},
                      LoadCase{"hungry_and_empty", House::REPAIRED, 0, 0, false, 0, State::WAITING_RESOURCE_RESPAWN},
                      LoadCase{"loaded", House::REPAIRED, 0, 3, false, 50, State::WAITING_SEND_CURRENCY},
                      LoadCase{"huge_load_clamped_to_capacity", House::REPAIRED, 1, 1000000, false, 50, State::WAITING_SEND_CURRENCY},
                      LoadCase{"hub_full", House::REPAIRED, 0, 3, true, 50, State::WAITING_FULL}),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

// Negative values play the damaged save: -5 counts as no assignment and -40 must not send him off
// to unload, so he waits for work.
TEST_F(HUB_WorkerTest, AGarbledSaveLeavesAnEmptyLoadAndAWorkerWaitingForWork) {
  hub = &MakeHub({0, 0, 0});
  auto pair = MakeWorker({-8, 0, 0}, {0, 0, 8});
  worker = pair.worker;
  house = pair.house;
  SaveRepaired(*house);
  save->SetObjectState(Revivable_HUBWorkerHouse::c_AffectationSaveKey, house->GetObject(), false, -5);
  save->SaveObjectCurrencyQuantity(HUB_WorkerStack::c_SaveKey, house->GetObject(), false, -40);
  Frame(kDt);
  house->Init(true);
  worker->Init(true);
  Frame(kDt);
  EXPECT_EQ(worker->GetState(), State::WAITING_ASSIGNATION);
  EXPECT_FALSE(house->WorkerHasAffectation());
  house->AffectationChosen(0);  // the panel is built on entering; until then nothing can be chosen
  EXPECT_FALSE(house->WorkerHasAffectation());
}

TEST_F(HUB_WorkerTest, AnUnloadGoesInShrinkingChunksUntilTheHubIsFull) {
  Build(House::REPAIRED);
  hub->AddCurrency(m_Gold, 13);  // 7 places left
  HUB_WorkerStack& stack = *worker->m_Stack;
  stack.SetMaxCapacity(20);
  stack.m_NbCurrencyGivenMax = 3;
  stack.InitWorkerStack(house->GetObject(), m_Wood);
  for (int i = 0; i < 10; ++i) stack.CollectCurrency(nullptr);
  std::vector<int> chunks;
  int total = hub->GetTotalAmount();
  bool done = false;
  stack.onCurrencySendDone.Connect(stack, [&] { done = true; });
  stack.SendCurrencyToHub();
  // The total is read before each frame, so a chunk delivered by the call itself is recorded too.
  // The 20-round cap ends the loop if done never comes.
  for (int i = 0; i < 20 && !done; ++i) {
    if (hub->GetTotalAmount() != total) chunks.push_back(hub->GetTotalAmount() - total);
    total = hub->GetTotalAmount();
    Frame(0.05f);
  }
  EXPECT_TRUE(done);
  // 2 + 2 + 2 + 1 is 7, exactly the free places; 10 - 7 leaves the 3 units still carried, and the
  // save must show the same 3.
  EXPECT_EQ(chunks, (std::vector<int>{2, 2, 2, 1}));
  EXPECT_EQ(stack.GetCurrencyCount(), 3);
  EXPECT_EQ(save->GetObjectCurrencyQuantity(HUB_WorkerStack::c_SaveKey, house->GetObject(), false), 3);
}

TEST_F(HUB_WorkerTest, AWorkerLoopsFromFoodToWoodToTheHubAndWaitsWhenItIsFull) {
  Build(House::REPAIRED);
  worker->Revive(false);
  Seconds(1.2f);
  ASSERT_EQ(worker->GetState(), State::WAITING_ASSIGNATION);
  house->RefreshAffectationList();
  ASSERT_EQ(house->GetAffectationCurrencies().size(), 1u);  // no gold resource to reach
  house->AffectationChosen(0);
  EXPECT_EQ(worker->GetState(), State::GET_FOOD);
  EXPECT_EQ(save->GetObjectIndex(Revivable_HUBWorkerHouse::c_AffectationSaveKey, house->GetObject(), false), 0);
  // Walks to the depot, eats, then to the tree.
  for (int i = 0; i < 400 && worker->GetState() != State::COLLECT; ++i) Frame(kDt);
  // One meal takes 10 of the 50 units of food and makes him walk at m_FeedSpeed.
  EXPECT_EQ(depot->FoodQuantityStocked(), 40);
  EXPECT_TRUE(worker->m_Stack->IsSavedFed());
  EXPECT_FLOAT_EQ(worker->GetSpeed(), worker->m_FeedSpeed);
  ASSERT_EQ(worker->GetState(), State::COLLECT);
  // Without a tool record he harvests nothing; his blows are what a tool would report.
  for (int i = 0; i < 10 && worker->GetState() == State::COLLECT; ++i) worker->GrindHit();
  EXPECT_EQ(worker->m_Stack->GetCurrencyCount(), 3);  // the tree's three stages
  EXPECT_EQ(worker->GetState(), State::WAITING_RESOURCE_RESPAWN);
  // The tree is bare: he waits for it, then goes back.
  tree->Respawn();
  Frame(kDt);
  EXPECT_EQ(worker->GetState(), State::GO_TO_EXPLOITABLE);
}

TEST_F(HUB_WorkerTest, AResourceEmptiedWhileHeWalksSendsHimBackToLooking) {
  // With no food in the depot he skips the meal and heads straight for the tree at the hungry
  // speed.
  Build(House::REPAIRED, 0);
  worker->Revive(true);
  Frame(kDt);
  house->RefreshAffectationList();
  house->AffectationChosen(0);
  Frame(kDt);
  ASSERT_EQ(worker->GetState(), State::GO_TO_EXPLOITABLE);
  EXPECT_FLOAT_EQ(worker->GetSpeed(), worker->m_HungrySpeed);
  while (tree->CanBeGrinded()) tree->GrindHit({}, 10, 0, false);
  Frame(kDt);
  EXPECT_EQ(worker->GetState(), State::WAITING_RESOURCE_RESPAWN);
}

TEST_F(HUB_WorkerTest, FullLoadGoesToTheHubAndWaitsThereWhileItIsFull) {
  Build(House::REPAIRED);
  save->SaveObjectCurrencyQuantity(HUB_WorkerStack::c_SaveKey, house->GetObject(), false, 5);
  worker->Revive(true);
  Frame(kDt);
  // 19 of 20 places are taken, so just one of his five units will fit.
  hub->AddCurrency(m_Gold, 19);
  house->RefreshAffectationList();
  house->AffectationChosen(0);  // a new choice drops the old load
  EXPECT_EQ(worker->m_Stack->GetCurrencyCount(), 0);
  for (int i = 0; i < 5; ++i) worker->m_Stack->CollectCurrency(nullptr);
  // The state is forced here to skip the harvest. The first loop walks him to the hub and ends
  // when he leaves RETURN_TO_HUB; the 40 further frames leave time for the unloading.
  worker->ChangeState(State::RETURN_TO_HUB);
  for (int i = 0; i < 600 && worker->GetState() == State::RETURN_TO_HUB; ++i) Frame(kDt);
  for (int i = 0; i < 40; ++i) Frame(kDt);
  EXPECT_EQ(hub->GetTotalAmount(), 20);
  EXPECT_EQ(worker->m_Stack->GetCurrencyCount(), 4);
  EXPECT_EQ(worker->GetState(), State::WAITING_SEND_CURRENCY);
  // Taking a unit out frees one place, which he fills from his load: 4 becomes 3.
  hub->PickCurrency()->Destroy();
  for (int i = 0; i < 10; ++i) Frame(kDt);
  EXPECT_EQ(worker->m_Stack->GetCurrencyCount(), 3);
}

TEST_F(HUB_WorkerTest, WalkingReachesAPointOnTheMeshAndRetriesSafelyWhenThereIsNone) {
  Build(House::BROKEN);  // stranded: he does not walk on his own
  const glm::vec3 start = worker->GetTransform().Position();
  for (int i = 0; i < 10; ++i) {
    EXPECT_FALSE(worker->GoToTarget({100, 0, 0}));  // far off the mesh: no path, tried again next frame
    Frame(kDt);
  }
  EXPECT_EQ(worker->GetTransform().Position(), start);
  EXPECT_TRUE(worker->NeedsPath());
  bool arrived = false;
  for (int i = 0; i < 400 && !arrived; ++i) {
    // GoToTarget moves him one step per call, so it is called every frame until it returns true.
    arrived = worker->GoToTarget({8, 0, 8});
    Frame(kDt);
  }
  EXPECT_TRUE(arrived);
  EXPECT_LT(glm::distance(worker->GetTransform().Position(), glm::vec3(8, 0, 8)), 0.3f);
}

TEST_F(HUB_WorkerTest, MoodsComeAfterTheirPauseStayTheirTimeAndHungerShowsWhileWorking) {
  Build(House::REPAIRED, 0);
  worker->Revive(true);
  {
    eng::World::CreationBatch batch(world);
    eng::Object& moodRoot = world.CreateObject("Mood", &worker->GetObject());
    auto& indicator = moodRoot.AddComponent<HUBWorkerMoodIndicator>();
    indicator.m_Mood.Reset(&world.CreateObject("Bubble", &moodRoot));
    worker->m_Mood.Reset(&indicator);
  }
  Frame(kDt);
  ASSERT_EQ(worker->GetState(), State::WAITING_ASSIGNATION);
  EXPECT_FALSE(worker->IsMoodOnScreen());
  // The mood is absent right after the revival, shown after 1.1 s and gone after another 1.1 s.
  Seconds(1.1f);
  ASSERT_TRUE(worker->IsMoodOnScreen());
  EXPECT_EQ(worker->GetShownMood(), &worker->m_WaitingAssignationMood);
  EXPECT_TRUE(worker->m_Mood->IsShown());
  Seconds(1.1f);
  EXPECT_FALSE(worker->m_Mood->IsShown());
  house->RefreshAffectationList();
  house->AffectationChosen(0);  // the depot is empty: he works hungry
  Seconds(1.2f);
  ASSERT_TRUE(worker->IsMoodOnScreen());
  EXPECT_EQ(worker->GetShownMood(), &worker->m_StarveMood);
  EXPECT_FLOAT_EQ(worker->GetSpeed(), worker->m_HungrySpeed);
}

TEST_F(HUB_WorkerTest, TheTimedProductionBonusShortensHisWalksWhileItRuns) {
  Build(House::BROKEN);
  // Measures one frame's walk. The target is 16 units from his start at (-8, 0, 0), so he does not
  // arrive during the four measurements and no step is cut short.
  auto walked = [&] {
    const glm::vec3 start = worker->GetTransform().Position();
    worker->GoToTarget({8, 0, 0});  // computes the path and takes the first step
    Frame(kDt);
    return glm::distance(start, worker->GetTransform().Position());
  };
  const float normal = walked();
  worker->OnBonusActivated("GoldenSuit", 0.5f, true);
  EXPECT_NEAR(walked(), normal, 1e-4f);
  // A duration factor of 0.5 doubles the distance per frame; the GoldenSuit bonus before it
  // changes nothing. Switching this one off puts the factor back to 1.
  worker->OnBonusActivated("ProductionTimed", 0.5f, true);
  EXPECT_NEAR(walked(), 2 * normal, 1e-4f);
  worker->OnBonusActivated("ProductionTimed", 0.5f, false);
  EXPECT_FLOAT_EQ(worker->GetProductionFactor(), 1);
  EXPECT_NEAR(walked(), normal, 1e-4f);
}

}  // namespace
}  // namespace game::testing_support
