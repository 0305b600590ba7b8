// The spaceships: the steps of the new ship (conditions, load, payment, choices, VIP offer), the
// launch check with stranded workers, and the take-off.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Curve.h"
#include "engine/core/Layers.h"
#include "engine/core/Object.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/economy/needs/NeedCurrency.h"
#include "game/framework/FSMManager.h"
#include "game/world/bubbles/BubbleSpotUnlockCondition.h"
#include "game/world/level/ILevelWorker.h"
#include "game/world/level/Level.h"
#include "game/world/revive/Transformation.h"
#include "game/world/spaceship/ISpaceshipChoices.h"
#include "game/world/spaceship/Revivable_NewSpaceship.h"
#include "game/world/spaceship/Revivable_SpaceShip.h"
#include "engine/data/DataLibrary.h"
#include "game/economy/needs/DisplayNeedCompletion.h"
#include "game/framework/feedback/tracking/TrackerManager.h"
#include "tests/game/framework/feedback/FeedbackTestSupport.h"
#include "tests/game/save/SaveTestSupport.h"

namespace game {
namespace {

using Journal = std::vector<std::string>;

// Notes a look being played instead of animating it, so a test can compare which parts were shown
// repaired or broken, and in what order. An entry is the parent's name, a dot, the object's own
// name, then "!" for an immediate play or "~" for an animated one: "alive" under "Part0" played at
// once gives "Part0.alive!". The object therefore needs a parent, and m_Journal must be set before
// the first Play.
class JournalTransformation : public Transformation {
 public:
  Journal* m_Journal = nullptr;
  void Play(bool _Immediate) override {
    m_Journal->push_back(GetObject().Parent()->Name() + "." + GetObject().Name() + (_Immediate ? "!" : "~"));
  }
  void Stop() override {}
};

// A condition the test opens by hand. It can start out open through m_CanUnlock, or be opened
// later through Unlock(), which also tells whoever registered a callback.
class StepCondition : public eng::Component, public BubbleSpotUnlockCondition {
 public:
  int m_Index = 0;
  bool m_CanUnlock = false;
  std::function<void()> m_Callback;
  bool CanUnlock() const override { return m_CanUnlock; }
  void SetUnlockCallback(std::function<void()> _OnUnlock) override { m_Callback = std::move(_OnUnlock); }
  int GetStepIndex() const override { return m_Index; }
  void Unlock() {
    // The flag goes up before the callback runs, so a listener that asks CanUnlock() again from
    // inside it gets true.
    m_CanUnlock = true;
    // The callback is moved to a local first, so one that registers a replacement while it runs
    // does not overwrite the function being executed. With no callback registered, only the flag
    // changes.
    if (auto cb = std::move(m_Callback)) cb();
  }
};

// Records every choice; answers at once unless told to hold it.
class FakeChoice : public eng::Component, public IPermaBonusChoice {
 public:
  std::vector<int> m_Steps;
  bool m_Hold = false;
  std::function<void()> m_Pending;
  void StartPermaBonusChoice(int _StepIndex, const std::vector<std::string>&, std::function<void()> _OnDone) override {
    m_Steps.push_back(_StepIndex);
    // A held answer is kept in m_Pending for the test to call. A second held choice replaces the
    // first, so m_Pending belongs to the latest request.
    if (m_Hold) m_Pending = std::move(_OnDone);
    else _OnDone();
  }
};

class FakeVip : public eng::Component, public IVipOffer {
 public:
  int m_Shown = 0;
  void DisplayVIPPopUp() override { ++m_Shown; }
};

// A worker who counts as stranded until the test emits m_Revived with (true, false). It reports no
// currency and is not a HUB worker.
class FakeWorker : public eng::Component, public ILevelWorker {
 public:
  eng::Signal<bool, bool> m_Revived;
  eng::Signal<bool, bool>& GetReviveNotification() override { return m_Revived; }
  const CurrencyData* GetWorkerCurrency() const override { return nullptr; }
  bool IsHUBWorker() const override { return false; }
};

// Builds small levels and ships in code on top of a real save, phase machine and sound manager.
// MakeLevel comes before MakeShip, because the ship is created under `level`; destroying `level`
// then takes ship and workers with it. Payments skip the player and go straight into the need.
class SpaceshipTest : public testing_support::SaveTest {
 protected:
  SpaceshipTest() {
    wood.m_SaveKey = "Wood";
    save = &Open();
    sounds = &testing_support::AddRecordingAudio(world);
    InstallServices({"B_SFX_IMPLEMENTATION=true"});
    {
      eng::World::CreationBatch batch(world);
      eng::Object& feedback = world.CreateObject("Feedback");
      // These names are the ones Heard() is compared with; a ship sound the tests check needs its
      // row here.
      feedback.AddComponent<SoundManager>().m_Sounds = {testing_support::SoundRow("LevelUpgrade"), testing_support::SoundRow("Takeoff")};
      feedback.AddComponent<TrackerManager>();
    }
    fsm = &world.CreateObject("FSM").AddComponent<FSMManager>();
    Frames(3);  // the phase holder starts the game on its own; the tests then play from GAME
    fsm->CurrentPhase = GamePhase::GAME;
  }

  // Workers are created under the level before its Level component is added, all in one batch.
  // Pointers are appended to `workers` and not cleared, so workers[0] belongs to the first level
  // that had any; the tests that use it make a single level.
  void MakeLevel(int strandedWorkers) {
    eng::World::CreationBatch batch(world);
    level = &world.CreateObject("Level");
    for (int i = 0; i < strandedWorkers; ++i)
      workers.push_back(&world.CreateObject("Worker_" + std::to_string(i), level).AddComponent<FakeWorker>());
    level->AddComponent<Level>();
  }

  // A ship of `steps` steps, each needing 5 wood, with one alive and one dead look per step.
  Revivable_NewSpaceship& MakeShip(int steps, const std::vector<int>& conditionSteps = {}, bool canUnlock = true,
                                   const std::string& name = "Ship") {
    // The ship component is added before its steps exist, and the batch stays open until they are
    // filled in. It closes on return, and callers read the restored step and the looks straight
    // away, without running a frame.
    eng::World::CreationBatch batch(world);
    // The name is part of the save keys, as in "SpaceshipRepaired_Ship", so two ships made with
    // the same name share their saved state.
    eng::Object& root = world.CreateObject(name, level);
    for (int index : conditionSteps) {
      auto& c = root.AddComponent<StepCondition>();
      c.m_Index = index;
      // One canUnlock value serves all the conditions of a ship; a test that needs them to differ
      // changes them through `conditions`.
      c.m_CanUnlock = canUnlock;
      conditions.push_back(&c);
    }
    auto& ship = root.AddComponent<Revivable_NewSpaceship>();
    for (int i = 0; i < steps; ++i) {
      eng::Object& need = world.CreateObject("Need_" + std::to_string(i), &root);
      auto& n = need.AddComponent<NeedCurrency>();
      NeedCurrency::Need w;
      w.m_Data = &wood;
      w.m_Count = 5;
      n.m_Needs = {w};
      n.m_SaveWithParent = true;
      Revivable_NewSpaceship::Step step;
      step.m_NeedCurrency.Reset(&n);
      eng::Object& part = world.CreateObject("Part" + std::to_string(i), &root);
      eng::Object& alive = world.CreateObject("alive", &part);
      eng::Object& dead = world.CreateObject("dead", &part);
      alive.AddComponent<JournalTransformation>().m_Journal = &journal;
      dead.AddComponent<JournalTransformation>().m_Journal = &journal;
      step.m_AliveTransfosContainer.Reset(&alive);
      step.m_DeadTransfosContainer.Reset(&dead);
      ship.m_Steps.push_back(step);
    }
    // Step indices start at 0, so this puts the VIP offer after the second step's choice.
    ship.m_StepForPopUp = 1;
    return ship;
  }

  // Fills the first need completely and has it check itself, which stands in for the player
  // handing over the wood. The need must have at least one entry; further entries would stay
  // unpaid.
  static void Pay(NeedCurrency& need) {
    need.m_Needs[0].SetGivenCount(need.m_Needs[0].GetTotalCount());
    need.CheckValidated();
  }
  // The ship must have a step, since GetStepNeeds returns null on one without any. 70 frames are a
  // little over a second at 60 a second, enough for the choice to open and, when it is answered at
  // once, for the ship to move to its next step.
  void PayCurrentStep(Revivable_NewSpaceship& ship) {
    Pay(*ship.GetStepNeeds(ship.GetStep()));
    Frames(70);  // the choice opens after a second
  }
  static bool OnTrigger(const eng::Object& o) { return eng::Layers::NameOf(o.Layer()) == "Trigger"; }
  std::vector<std::string> Heard() const { return testing_support::StartedClips(*sounds); }
  // The checkpoint design events sent so far, in order.
  std::vector<std::string> Checkpoints() const {
    std::vector<std::string> out;
    std::istringstream lines(ReadBytes(dir / "analytics.jsonl"));
    for (std::string line; std::getline(lines, line);) {
      // Takes the text from "Checkpoint:" up to the next quote, so a line holding
      // "Checkpoint:Level_1:Ship_1" yields exactly that name. Lines without the word are skipped,
      // and one line gives at most one entry.
      const auto at = line.find("Checkpoint:");
      if (at != std::string::npos) out.push_back(line.substr(at, line.find('"', at) - at));
    }
    return out;
  }

  CurrencyData wood;
  SaveManager* save = nullptr;
  FSMManager* fsm = nullptr;
  // Parent of the ships and workers, replaced by each MakeLevel call. A test that builds several
  // levels destroys the current one first, while this still points at it.
  eng::Object* level = nullptr;
  std::vector<FakeWorker*> workers;
  std::vector<StepCondition*> conditions;
  // Shared by all the looks of a ship, so entries from different parts appear in the order they
  // were played.
  Journal journal;
  eng::audio::RecordingAudioOutput* sounds = nullptr;
};

// A step opens when no condition names it or when the one that does can unlock. In the last case
// the conditions are for steps 1 and 2 and both are closed, yet step 0 still opens.
TEST_F(SpaceshipTest, TheFirstConditionForAStepDecidesWhetherItsNeedOpens) {
  struct Case {
    const char* name;
    std::vector<int> conditionSteps;
    bool canUnlock;
    bool expected;
  };
  const std::vector<Case> cases = {
      {"no condition at all", {}, false, true},
      {"a condition for the step that can unlock", {0}, true, true},
      {"a condition for the step that cannot unlock", {0}, false, false},
      {"conditions for other steps only", {1, 2}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case's conditions went with its level, so their pointers must be dropped;
    // conditions[0] below then means this case's own.
    conditions.clear();
    MakeLevel(0);
    Revivable_NewSpaceship& ship = MakeShip(3, c.conditionSteps, c.canUnlock);
    EXPECT_EQ(ship.CheckGoalConditions(0), c.expected);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(ship.GetStepNeeds(i)->IsEnabled()) << "a ship still in the fog takes no payment";
    // Meeting the condition is not enough by itself: the needs stayed closed above even where
    // CheckGoalConditions was true, and open here once the ship is revived.
    ship.Revive(true);
    EXPECT_FALSE(ship.GetStepNeeds(1)->IsEnabled()) << "only the current step is open";
    EXPECT_EQ(ship.GetStepNeeds(0)->IsEnabled(), c.expected);
    if (!c.expected) {
      conditions[0]->Unlock();
      EXPECT_TRUE(ship.GetStepNeeds(0)->IsEnabled()) << "the mission starting opens the waiting step";
    }
    world.Destroy(*level);
    Frame();
  }
}

// A saved step is clamped to the steps the ship has: with three, 3 becomes 2 and -3 becomes 0.
// Parts before the resulting step look repaired and the rest broken, so step 2 gives alive, alive,
// dead. A saved repaired flag wins over the step: 1 with the flag set still gives step 2 and three
// repaired parts.
TEST_F(SpaceshipTest, ALoadedShipResumesAtItsSavedStepWithThePartsBeforeItRepaired) {
  struct Case {
    const char* name;
    int savedStep;
    bool savedRepaired;
    int step;
    Journal looks;
    bool trigger;
  };
  const std::vector<Case> cases = {
      {"a new ship", 0, false, 0, {"Part0.dead!", "Part1.dead!", "Part2.dead!"}, false},
      {"at the last step", 2, false, 2, {"Part0.alive!", "Part1.alive!", "Part2.dead!"}, false},
      {"a step past the end", 3, false, 2, {"Part0.alive!", "Part1.alive!", "Part2.dead!"}, false},
      {"a negative step", -3, false, 0, {"Part0.dead!", "Part1.dead!", "Part2.dead!"}, false},
      {"repaired", 1, true, 2, {"Part0.alive!", "Part1.alive!", "Part2.alive!"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeLevel(0);
    {
      // A throwaway object with the ship's name lets the state be saved before the ship exists.
      // Both keys are written in every case, so nothing from the previous case is left in the
      // shared save.
      eng::Object& probe = world.CreateObject("Ship");
      save->SetObjectState(Revivable_NewSpaceship::c_StepKey, probe, false, c.savedStep);
      save->SetObjectState(Revivable_NewSpaceship::c_RepairedKey, probe, false, c.savedRepaired ? 1 : 0);
      world.Destroy(probe);
    }
    // Cleared before the ship is made, because it plays its looks while MakeShip is still running.
    journal.clear();
    Revivable_NewSpaceship& ship = MakeShip(3);
    EXPECT_EQ(ship.GetStep(), c.step);
    EXPECT_EQ(journal, c.looks);
    EXPECT_EQ(ship.IsRepaired(), c.savedRepaired);
    EXPECT_EQ(OnTrigger(ship.GetObject()), c.trigger);
    world.Destroy(*level);
    Frame();
  }
}

// Being repaired and being allowed to leave are separate: the last payment repairs the ship, but
// the launch check fails while a worker is stranded. That check runs again when the player enters
// the trigger, so the rescue is followed by another OnEnter.
TEST_F(SpaceshipTest, ALastStepPaidWithAWorkerStrandedWaitsUntilThePlayerWalksInLater) {
  MakeLevel(1);
  Revivable_NewSpaceship& ship = MakeShip(2);
  ship.Revive(true);
  PayCurrentStep(ship);
  EXPECT_EQ(ship.GetStep(), 1);
  PayCurrentStep(ship);
  EXPECT_TRUE(ship.IsRepaired());
  EXPECT_TRUE(ship.IsLastStepValidated());
  EXPECT_EQ(fsm->CurrentPhase, GamePhase::GAME) << "a stranded worker keeps the ship on the ground";
  EXPECT_TRUE(OnTrigger(ship.GetObject())) << "the player can come back to it";
  ship.OnEnter();
  EXPECT_EQ(fsm->CurrentPhase, GamePhase::GAME);
  workers[0]->m_Revived.Emit(true, false);
  ship.OnEnter();
  EXPECT_EQ(fsm->CurrentPhase, GamePhase::WAITING_TO_LAUNCH);
  ship.OnEnter();
  EXPECT_EQ(fsm->CurrentPhase, GamePhase::WAITING_TO_LAUNCH) << "the launch starts once";
  save->StoreCachedFiles();
  EXPECT_EQ(StoredAs<int>(SaveManager::c_LevelFile, "SpaceshipRepaired_Ship"), 1);
}

TEST_F(SpaceshipTest, EachStepOpensAChoiceAndTheVipOfferFollowsOnlyTheChosenStep) {
  MakeLevel(1);  // keeps the planet from being left, so every step plays out
  auto& choice = world.CreateObject("Choice").AddComponent<FakeChoice>();
  auto& vip = world.CreateObject("Vip").AddComponent<FakeVip>();
  Revivable_NewSpaceship& ship = MakeShip(3);
  std::vector<int> reached;
  ship.onStepReached.Connect([&](int step) { reached.push_back(step); });
  ship.Revive(true);
  std::vector<int> vipAfter;
  for (int i = 0; i < 3; ++i) {
    PayCurrentStep(ship);
    // Four more seconds, so an offer that comes some time after the choice is counted against the
    // step that caused it.
    Frames(4 * 60);
    vipAfter.push_back(vip.m_Shown);
  }
  EXPECT_EQ(choice.m_Steps, (std::vector<int>{0, 1, 2}));
  // The last step has no next one, so it reports index 2 a second time instead of 3.
  EXPECT_EQ(reached, (std::vector<int>{1, 2, 2}));
  EXPECT_EQ(vipAfter, (std::vector<int>{0, 1, 1})) << "shown after step 1 only";
}

TEST_F(SpaceshipTest, AChoiceLeftOpenWhenTheGameClosesComesBackAtTheNextStart) {
  MakeLevel(0);
  // Created outside the level, so it outlives the first ship and its list covers the choices of
  // both.
  auto& choice = world.CreateObject("Choice").AddComponent<FakeChoice>();
  choice.m_Hold = true;
  {
    Revivable_NewSpaceship& ship = MakeShip(3);
    ship.Revive(true);
    PayCurrentStep(ship);
    ASSERT_EQ(choice.m_Steps, (std::vector<int>{0}));
    EXPECT_TRUE(ship.IsChoicePending());
  }
  // The cached state has to reach storage before the reload, which is where the second ship's
  // state comes from.
  save->StoreCachedFiles();
  EXPECT_EQ(StoredAs<int>(SaveManager::c_LevelFile, "SpaceshipPendingChoice_Ship"), 1);
  world.Destroy(*level);
  Frame();
  save = &Reload();
  MakeLevel(0);
  Revivable_NewSpaceship& again = MakeShip(3);
  // The second ship is neither revived nor paid here; the saved pending choice alone brings the
  // offer back.
  Frames(70);
  EXPECT_EQ(choice.m_Steps, (std::vector<int>{0, 0})) << "the same step's choice is offered again";
  // The ship is already at step 1 while the choice on offer is still that of step 0, the step just
  // paid.
  EXPECT_EQ(again.GetStep(), 1);
  // This is the second ship's callback, which replaced the first one's when the choice was asked
  // for again. Calling it ends the choice and resets the stored value to 0.
  choice.m_Pending();
  EXPECT_FALSE(again.IsChoicePending());
  save->StoreCachedFiles();
  EXPECT_EQ(StoredAs<int>(SaveManager::c_LevelFile, "SpaceshipPendingChoice_Ship"), 0);
}

TEST_F(SpaceshipTest, AShipWithNoStepsIsInert) {
  MakeLevel(0);
  Revivable_NewSpaceship& ship = MakeShip(0);
  ship.Revive(true);
  EXPECT_FALSE(ship.CheckValidation());
  EXPECT_FALSE(ship.IsLastStepValidated());
  EXPECT_EQ(ship.GetStepNeeds(0), nullptr);
}

// The final position is compared exactly, so the end must not depend on the curve's last value or
// on rounding. The 0 duration covers a take-off with no time to divide by.
TEST_F(SpaceshipTest, TheTakeoffEndsExactlyAtTheTopWhateverTheCurve) {
  struct Case {
    const char* curve;
    float duration;
  };
  for (const Case& c : std::vector<Case>{{"linear", 1.f}, {"arc", 1.f}, {"easeOut", 0.7f}, {"linear", 0.f}}) {
    SCOPED_TRACE(std::string(c.curve) + " over " + std::to_string(c.duration));
    MakeLevel(0);
    // The previous case ended in META_VIEW, so the phase is put back by hand. The ship is neither
    // revived nor paid: the change to LAUNCH is enough to make it take off.
    fsm->CurrentPhase = GamePhase::WAITING_TO_LAUNCH;
    Revivable_NewSpaceship& ship = MakeShip(1);
    // Starting away from the origin shows that the height is added to y while x and z are kept:
    // (3, 0, 40) plus 25 ends at (3, 25, 40).
    ship.GetObject().GetTransform().SetPosition({3, 0, 40});
    ship.m_TakeoffCurve = *eng::Curve::Preset(c.curve);
    ship.m_TakeoffDuration = c.duration;
    ship.m_TakeoffHeight = 25;
    fsm->ChangePhase(GamePhase::LAUNCH);
    // 20 frames are a third of a second, inside the half-second wait. The 120 that follow add two
    // seconds, more than the wait and the longest take-off of one second together.
    Frames(20);
    EXPECT_EQ(fsm->CurrentPhase, GamePhase::LAUNCH) << "the ship waits half a second first";
    Frames(120);
    EXPECT_EQ(fsm->CurrentPhase, GamePhase::META_VIEW);
    EXPECT_EQ(ship.GetObject().GetTransform().Position(), glm::vec3(3, 25, 40));
    world.Destroy(*level);
    Frame();
  }
}

TEST_F(SpaceshipTest, TheOnePaymentShipIsATriggerOnceRepairedEvenAfterAReload) {
  MakeLevel(1);
  // Both calls use the name "OldShip", so the second ship finds what the first one saved.
  auto make = [&]() -> Revivable_SpaceShip& {
    eng::World::CreationBatch batch(world);
    eng::Object& root = world.CreateObject("OldShip", level);
    auto& need = root.AddComponent<NeedCurrency>();
    NeedCurrency::Need w;
    w.m_Data = &wood;
    w.m_Count = 5;
    need.m_Needs = {w};
    auto& ship = root.AddComponent<Revivable_SpaceShip>();
    ship.m_NeedCurrency.Reset(&need);
    return ship;
  };
  {
    Revivable_SpaceShip& ship = make();
    ship.Init(true);
    Pay(*ship.m_NeedCurrency);
    EXPECT_EQ(fsm->CurrentPhase, GamePhase::GAME) << "a worker is stranded";
    EXPECT_TRUE(OnTrigger(ship.GetObject()));
    // Only the ship goes; the level and its stranded worker stay, so the new ship faces the same
    // launch check.
    world.Destroy(ship.GetObject());
    Frame();
  }
  Revivable_SpaceShip& again = make();
  again.Init(true);
  EXPECT_TRUE(again.IsRepaired());
  EXPECT_TRUE(OnTrigger(again.GetObject())) << "a reloaded repaired ship can still be walked into";
  workers[0]->m_Revived.Emit(true, false);
  again.OnEnter();
  EXPECT_EQ(fsm->CurrentPhase, GamePhase::WAITING_TO_LAUNCH);
}

// With no workers on the level, the third payment passes the launch check by itself and nobody has
// to walk in.
TEST_F(SpaceshipTest, EachRepairedPartIsHeardAndReportedAndTheTakeoffIsHeard) {
  MakeLevel(0);
  Revivable_NewSpaceship& ship = MakeShip(3);
  ship.Revive(true);
  for (int i = 0; i < 3; ++i) PayCurrentStep(ship);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"LevelUpgrade", "LevelUpgrade", "LevelUpgrade"}));
  // Parts are numbered from 1 in the events, so step 0 reports "Ship_1"; the name without a number
  // comes last, once all are repaired.
  EXPECT_EQ(Checkpoints(), (std::vector<std::string>{"Checkpoint:Level_1:Ship_1", "Checkpoint:Level_1:Ship_2",
                                                     "Checkpoint:Level_1:Ship_3", "Checkpoint:Level_1:Ship"}))
      << "a checkpoint per part, then the whole ship";
  ASSERT_EQ(fsm->CurrentPhase, GamePhase::WAITING_TO_LAUNCH);
  fsm->ChangePhase(GamePhase::LAUNCH);
  Frames(20);
  EXPECT_EQ(Heard().size(), 3u) << "nothing before the engines light";
  // 40 frames in all, two thirds of a second, which is past the half-second wait before the ship
  // lifts off.
  Frames(20);
  EXPECT_EQ(Heard().back(), "Takeoff");
}

// A mission on the ship marks it: its ring stays shown for the step being paid, also when the
// astronaut is far, from the moment the ring exists (marked before or after), and follows each
// new step's need.
TEST_F(SpaceshipTest, TheShipMarkedAsTheGoalKeepsTheRingOfTheStepBeingPaidShown) {
  // Declared outside the loop because the ships of both passes point at the template it holds.
  eng::DataLibrary library;
  eng::DataErrors errors;
  const eng::Template* ring = library.AddTemplate("ring", R"({"name": "Ring", "components": [{"type": "DisplayNeedCompletion"}]})", errors);
  ASSERT_NE(ring, nullptr);
  for (bool markedFirst : {true, false}) {
    SCOPED_TRACE(markedFirst ? "marked before the ring exists" : "marked once the ring is there");
    MakeLevel(1);
    Revivable_NewSpaceship& ship = MakeShip(3, {}, true, markedFirst ? "ShipA" : "ShipB");  // a fresh save each
    ship.m_DisplayNeedCompletionZoneTemplate = ring;
    // Marked while there is no ring yet, so the ship has to remember the mark and apply it when
    // Revive creates one.
    if (markedFirst) ship.SetIsCurrentGoal(true);
    Frame();
    EXPECT_EQ(ship.GetDisplayNeedCompletion(), nullptr) << "no ring before the ship is revived";
    ship.Revive(true);
    DisplayNeedCompletion* zone = ship.GetDisplayNeedCompletion();
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->GetObject().Parent(), &ship.GetObject());
    Frame();
    EXPECT_EQ(zone->GetState(), markedFirst ? DisplayNeedCompletion::State::VISIBLE_FAR : DisplayNeedCompletion::State::NOT_VISIBLE);
    if (!markedFirst) {
      ship.SetIsCurrentGoal(true);
      Frame();
      EXPECT_EQ(zone->GetState(), DisplayNeedCompletion::State::VISIBLE_FAR);
    }
    EXPECT_TRUE(ship.IsCurrentGoal());

    // Given without a validation check, as this step is not open yet. When the ring moves on to
    // it, 2 of 5 wood must show as 0.4 rather than starting from empty.
    ship.GetStepNeeds(1)->m_Needs[0].SetGivenCount(2);  // part of the next step already paid
    PayCurrentStep(ship);
    ASSERT_EQ(ship.GetStep(), 1);
    EXPECT_EQ(ship.GetDisplayNeedCompletion(), zone) << "one ring for every step";
    // The ring was complete for the step just paid, so following the new need also has to clear
    // that.
    EXPECT_FALSE(zone->IsCompleted());
    EXPECT_NEAR(zone->GetTargetProgress(), 2.f / 5, 1e-4f) << "the ring shows the new step's need";
    Frame();
    EXPECT_EQ(zone->GetState(), DisplayNeedCompletion::State::VISIBLE_FAR) << "the goal's ring stays shown";
    world.Destroy(*level);
    Frame();
  }
}

}  // namespace
}  // namespace game
