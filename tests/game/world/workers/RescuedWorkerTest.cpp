// Rescued workers on a small disc: the house's offline fill, and the worker's round from rescue to
// the house zone, with its waits (a house not repaired, a full zone) and a load from the save.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <glm/geometric.hpp>

#include "engine/anim/Animator.h"
#include "engine/device/TimeSpan.h"
#include "game/economy/currency/Currency.h"
#include "game/economy/needs/NeedCurrency.h"
#include "game/economy/zones/CurrencyZone_Pickable.h"
#include "game/world/bubbles/Circle.h"
#include "game/world/workers/Revivable_Worker.h"
#include "game/world/workers/Revivable_WorkerHouse.h"
#include "game/world/workers/WorkerCheck.h"
#include "engine/data/DataError.h"
#include "tests/game/economy/hub/HubTestSupport.h"

namespace game::testing_support {
namespace {

using State = Revivable_Worker::State;
using eng::device::TimeSpan;

// Whole periods count: 1499 s give 2 units, and 6 h less a minute is 21540 s, 43 periods of 500.
// At 6 h with a 6-hour reminder all 100 free slots are filled, but with no reminder the same
// absence still gives 43.
TEST(WorkerHouseOfflineTest, OneUnitPer500SecondsUpToTheFreeSlotsAndAllPastTheReminderDelay) {
  // reminderHours is empty when there are no reminders. A clock set back gives a negative absence,
  // which must yield 0 rather than a negative count, and a full zone yields 0 even past the
  // reminder delay.
  struct Case {
    const char* name;
    TimeSpan absence;
    int freeSlots;
    std::optional<int> reminderHours;
    int units;
  } cases[] = {
      {"just_started", TimeSpan(), 6, 6, 0},
      {"under_one_period", TimeSpan::FromSeconds(499), 6, std::nullopt, 0},
      {"one_period", TimeSpan::FromSeconds(500), 6, std::nullopt, 1},
      {"almost_three", TimeSpan::FromSeconds(1499), 6, std::nullopt, 2},
      {"clamped_to_free_slots", TimeSpan::FromSeconds(5000), 4, std::nullopt, 4},
      {"a_minute_short_of_the_reminder", TimeSpan::FromSeconds(6 * 3600 - 60), 100, 6, 43},
      {"reminder_delay_fills_all", TimeSpan::FromHours(6), 100, 6, 100},
      {"without_reminders_only_the_rate", TimeSpan::FromHours(6), 100, std::nullopt, 43},
      {"clock_set_back", -TimeSpan::FromHours(30), 6, 6, 0},
      {"zone_full", TimeSpan::FromHours(40), 0, 6, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Revivable_WorkerHouse::OfflineUnits(c.absence, c.freeSlots, c.reminderHours), c.units) << c.name;
}

// Builds one worker, his house with its zone and his tree, and plays his round in steps of kDt.
// Build leaves the house initialised and the worker stranded, so a test decides when to revive
// him.
class RescuedWorkerTest : public HubTest {
 protected:
  // The house at (0, 0, 8) with a 3-slot zone 3 units east of it, its worker at (-8, 0, 0), his
  // tree at (6, 0, -6).
  void Build(bool _Repaired) {
    {
      eng::World::CreationBatch batch(world);
      eng::Object& root = world.CreateObject("WorkerHouse_1", &level->GetObject());
      root.GetTransform().SetPosition({0, 0, 8});
      auto& need = root.AddComponent<NeedCurrency>();
      need.m_Needs = {{&m_Wood, 5}};
      house = &root.AddComponent<Revivable_WorkerHouse>();
      house->m_NeedCurrency.Reset(&need);
      eng::Object& zoneRoot = world.CreateObject("Zone", &root);
      zoneRoot.GetTransform().SetLocalPosition({3, 0, 0});
      zone = &zoneRoot.AddComponent<CurrencyZone_Pickable>();
      zone->m_SaveKey = "WorkerHouse";
      // The zone must take what the tree yields; the data check in the last test reports a
      // mismatch.
      zone->m_CurrencyType = &m_Wood;
      for (int i = 0; i < 3; ++i) {
        eng::Object& place = world.CreateObject("Place_" + std::to_string(i), &zoneRoot);
        // The three places sit at x = -0.6, 0 and 0.6 around the zone, giving it three slots.
        place.GetTransform().SetLocalPosition({-0.6f + 0.6f * static_cast<float>(i), 0.1f, 0});
        zone->m_SpotTrs.emplace_back(&place);
      }
      house->m_CurrencyZone.Reset(zone);
    }
    tree = &MakeResource("Tree", {6, 0, -6}, {{2, 1}, {2, 1}});
    {
      eng::World::CreationBatch batch(world);
      eng::Object& root = world.CreateObject("Worker_1", &level->GetObject());
      root.GetTransform().SetPosition({-8, 0, 0});
      eng::Object& carry = world.CreateObject("Carry", &root);
      carry.GetTransform().SetLocalPosition({0, 2.2f, 0});
      auto& animator = root.AddComponent<eng::Animator>();
      worker = &root.AddComponent<Revivable_Worker>();
      worker->m_Animator.Reset(&animator);
      // The worker reaches the house, and through it the zone, by this link; the tree link below
      // decides what he harvests.
      worker->m_House.Reset(house);
      worker->m_Grindable.Reset(tree);
      worker->m_CurrencySpot.Reset(&carry);
      worker->m_Speed = 4;
      worker->m_CollectDuration = 1;
    }
    // Written before the frame and Init below, so the house comes up repaired without a payment.
    if (_Repaired) save->SetObjectState(Revivable_Repairable::c_SaveKeyPrefix, house->GetObject(), false, 1);
    Frame(kDt);
    house->Init(true);
  }
  // Pays for the repair without a player: every need is set to its total, then CheckValidated
  // makes the house count as repaired within the same call.
  void Repair() {
    for (NeedCurrency::Need& need : house->m_NeedCurrency->m_Needs) need.SetGivenCount(need.GetTotalCount());
    house->m_NeedCurrency->CheckValidated();
    ASSERT_TRUE(house->IsRepaired());
  }
  template <class F>
  bool RunUntil(F _Done, float _Seconds) {
    // The condition is tested before each frame and once more after the last, so a state reached
    // in the final frame still counts.
    for (int i = 0; i < static_cast<int>(_Seconds / kDt); ++i) {
      if (_Done()) return true;
      Frame(kDt);
    }
    return _Done();
  }
  bool Reaches(State _State, float _Seconds) {
    return RunUntil([&] { return worker->GetState() == _State; }, _Seconds);
  }
  float DistanceToZone() const {
    const glm::vec3 a = worker->GetTransform().Position(), b = zone->GetTransform().Position();
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
  }

  Revivable_WorkerHouse* house = nullptr;
  CurrencyZone_Pickable* zone = nullptr;
  GrindCurrency* tree = nullptr;
  Revivable_Worker* worker = nullptr;
};

TEST_F(RescuedWorkerTest, StrandedHeCallsForHelpInAPassiveBubbleOfHisOwn) {
  Build(false);
  EXPECT_EQ(worker->GetState(), State::NEED_HELP);
  ASSERT_NE(worker->GetPassiveBubble(), nullptr);
  EXPECT_TRUE(worker->GetPassiveBubble()->IsPassive());
  EXPECT_EQ(worker->GetCurrencyData(), &m_Wood);
  EXPECT_FALSE(zone->IsEnabled()) << "the zone of a house not repaired is shut";
  Seconds(10);
  EXPECT_EQ(worker->GetState(), State::NEED_HELP);
}

TEST_F(RescuedWorkerTest, RescuedHeWaitsIdleAtAnUnrepairedHouseThenBringsUnitsToItsZone) {
  Build(false);
  // Reviving the house does not repair it, so he has somewhere to walk to but nowhere to deliver.
  house->Revive(true);
  worker->Revive(false);
  Seconds(0.9f);
  EXPECT_EQ(worker->GetState(), State::NEED_HELP) << "a second of cheering first";
  ASSERT_TRUE(Reaches(State::WAITING_REPAIRED, 10));
  EXPECT_LT(DistanceToZone(), 0.6f);
  Seconds(3);
  EXPECT_EQ(worker->GetState(), State::WAITING_REPAIRED) << "idle until the house is repaired";
  Repair();
  EXPECT_TRUE(zone->IsEnabled());
  ASSERT_TRUE(Reaches(State::COLLECT, 10));
  // Harvesting takes m_CollectDuration, 1 s here, so 2 s are enough to see him turn back with a
  // unit.
  ASSERT_TRUE(Reaches(State::RETURN_TO_WORKER_HOUSE, 2));
  ASSERT_NE(worker->GetCarriedCurrency(), nullptr);
  EXPECT_EQ(worker->GetCarriedCurrency()->m_CurrencyData, &m_Wood);
  ASSERT_TRUE(RunUntil([&] { return zone->GetNbSpotTaken() == 1; }, 10));
  // The unit leaves his hands as the slot is taken, the zone's saved count follows, and he sets
  // off again for the tree.
  EXPECT_EQ(worker->GetCarriedCurrency(), nullptr);
  EXPECT_EQ(zone->GetSavedCount(), 1);
  EXPECT_EQ(worker->GetState(), State::GO_TO_EXPLOITABLE);
}

TEST_F(RescuedWorkerTest, AtAFullZoneHeWaitsHoldingHisUnitAndResumesWhenASlotFrees) {
  Build(true);
  house->Revive(true);
  // FillSlot takes a number of units: 2 of the 3 slots are filled now, and 1 more while he walks
  // leaves none.
  zone->FillSlot(2);
  worker->Revive(true);
  ASSERT_TRUE(Reaches(State::RETURN_TO_WORKER_HOUSE, 15));
  zone->FillSlot(1);  // the last slot is taken while he walks
  ASSERT_TRUE(Reaches(State::WAITING_FULL, 15));
  ASSERT_NE(worker->GetCarriedCurrency(), nullptr) << "he keeps his unit";
  EXPECT_EQ(zone->GetNbSpotTaken(), 3);
  Seconds(2);
  EXPECT_EQ(worker->GetState(), State::WAITING_FULL);
  // The player takes one: he puts his unit down and, the zone full again, goes on waiting.
  for (const CurrencyZone::DropSpot& spot : zone->GetDropSpots())
    if (Currency* unit = spot.m_Currency.Get(); unit && !spot.m_IsMoving) {
      // The loop stops after one unit so that a single slot frees, and units still moving are
      // passed over: 3 taken becomes 2.
      unit->Collect();
      unit->Destroy();
      break;
    }
  EXPECT_EQ(zone->GetNbSpotTaken(), 2);
  ASSERT_TRUE(RunUntil([&] { return worker->GetCarriedCurrency() == nullptr; }, 2));
  EXPECT_EQ(zone->GetNbSpotTaken(), 3);
  EXPECT_EQ(worker->GetState(), State::WAITING_FULL);
}

TEST_F(RescuedWorkerTest, CoveredByASavedBubbleHeStartsAtHomeWithoutTheRescue) {
  Build(true);
  // Init(true) plays the bubble that already covers him at load: he is placed at the zone at once
  // instead of cheering and walking.
  worker->Init(true);
  EXPECT_EQ(worker->GetState(), State::WAITING_REPAIRED);
  EXPECT_LT(DistanceToZone(), 0.01f);
  Frame(kDt);
  EXPECT_EQ(worker->GetState(), State::GO_TO_EXPLOITABLE) << "the house is repaired: straight to work";
}

TEST_F(RescuedWorkerTest, TheProductionBonusScalesTheHarvestAndAZeroDurationEndsOnTheNextFrame) {
  Build(true);
  // The bonus scales the 1 s harvest by 0.5. Another bonus name leaves it alone, and switching the
  // bonus off restores 1 s.
  worker->OnBonusActivated("ProductionTimed", 0.5f, true);
  EXPECT_FLOAT_EQ(worker->GetCollectDuration(), 0.5f);
  worker->OnBonusActivated("OtherBonus", 0.1f, true);
  EXPECT_FLOAT_EQ(worker->GetCollectDuration(), 0.5f);
  worker->OnBonusActivated("ProductionTimed", 0.5f, false);
  EXPECT_FLOAT_EQ(worker->GetCollectDuration(), 1.f);

  // A factor of 0 makes the harvest last 0 s; it must still end, on the first frame after COLLECT
  // begins.
  worker->OnBonusActivated("ProductionTimed", 0, true);
  worker->Revive(true);
  ASSERT_TRUE(Reaches(State::COLLECT, 15));
  Frame(kDt);
  EXPECT_EQ(worker->GetState(), State::RETURN_TO_WORKER_HOUSE);
}

// 1200 s give 2 units on top of the saved one, 3 in all; a clock set back adds nothing.
TEST_F(RescuedWorkerTest, ARepairedHouseCreditsTheAbsenceOnceAndAClockSetBackNothing) {
  struct Case {
    const char* name;
    TimeSpan absence;
    int taken;  // the saved unit and what the absence adds (no reminders here: only the rate)
  } cases[] = {{"twenty_minutes", TimeSpan::FromMinutes(20), 3}, {"clock_set_back", -TimeSpan::FromHours(5), 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Build(true);
    // The last run closed with one unit in the zone, `absence` ago.
    save->SaveObjectCurrencyQuantity(zone->m_SaveKey, zone->GetObject(), true, 1);
    // The scene is taken down before the save is given its closing time and reloaded.
    for (eng::Object* o : {&house->GetObject(), &worker->GetObject(), &tree->GetObject()}) world.Destroy(*o);
    Frame(kDt);
    save->SetLastDateTime(clock->Now() - c.absence);
    // Reload hands back the save to use from here on, so the pointer is replaced before Build
    // writes through it again.
    save = &Reload();
    Frame(kDt);
    Build(true);
    EXPECT_TRUE(zone->IsEnabled());
    EXPECT_EQ(zone->GetNbSpotTaken(), c.taken);
    // A second refresh and Init repeat the steps that could credit the absence, so both counts
    // must stay put.
    house->RefreshState();
    house->Init(true);
    EXPECT_EQ(zone->GetNbSpotTaken(), c.taken) << "never credited twice";
    EXPECT_EQ(zone->GetSavedCount(), c.taken);
    for (eng::Object* o : {&house->GetObject(), &worker->GetObject(), &tree->GetObject()}) world.Destroy(*o);
    Frame(kDt);
  }
}

TEST_F(RescuedWorkerTest, TheDataCheckNamesTheObjectAndTheFieldOfABrokenLink) {
  Build(false);
  // Every call starts with an empty error list, so a report holds the faults of that moment and
  // nothing from earlier.
  const auto check = [this] {
    eng::DataErrors errors;
    WorkerCheck::Check(level->GetObject(), "planet.json", errors);
    return errors.ToString();
  };
  EXPECT_EQ(check(), "");
  zone->m_CurrencyType = &m_Gold;
  std::string report = check();
  EXPECT_NE(report.find("whose zone takes Gold but the worker harvests Wood"), std::string::npos) << report;
  // Three links are cut before one check, which must report them together rather than stop at the
  // first.
  worker->m_House.Reset();
  worker->m_Grindable.Reset();
  house->m_CurrencyZone.Reset();
  report = check();
  for (const char* expected : {"planet.json", "Worker_1", "Revivable_Worker.m_House is empty", "Revivable_Worker.m_Grindable is empty",
                               "WorkerHouse_1", "Revivable_WorkerHouse.m_CurrencyZone is empty", "nobody would fill it"})
    EXPECT_NE(report.find(expected), std::string::npos) << expected << " not in:\n" << report;
}

}  // namespace
}  // namespace game::testing_support
