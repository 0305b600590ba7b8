// The revive model: what Init, Revive and ReviveTemporary play and announce, and the repairable
// structure's need, zone and saved repair.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/data/DataError.h"
#include "engine/data/DataLibrary.h"
#include "game/economy/needs/DisplayNeedCompletion.h"
#include "game/world/bubbles/CircleManager.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/economy/needs/NeedCurrency.h"
#include "game/world/revive/IGoalUnlockCondition.h"
#include "game/world/revive/Revivable_Prop.h"
#include "game/world/revive/Revivable_Repairable.h"
#include "game/world/revive/Transformation.h"
#include "game/framework/feedback/tracking/TrackerManager.h"
#include "tests/game/save/SaveTestSupport.h"

namespace game {
namespace {

// Writes what is asked of it into a shared journal: "Name.Play(1)", "Name.Stop".
class JournalTransformation : public Transformation {
 public:
  // Both Play and Stop dereference this without a null check, so it must be set before the
  // transformation is first played or stopped.
  std::vector<std::string>* m_Journal = nullptr;
  void Play(bool _Immediate) override {
    m_Journal->push_back(GetObject().Name() + ".Play(" + (_Immediate ? "1" : "0") + ")");
  }
  void Stop() override { m_Journal->push_back(GetObject().Name() + ".Stop"); }
};

// The transformations and the onRevived listener write to the same vector, so one comparison
// checks what played, what was announced and in which order.
class RevivableTest : public testing_support::SaveTest {
 protected:
  // A structure with two revive transformations on "Revive" and one on "Dead".
  template <class T = Revivable_Prop>
  T& MakeStructure(const std::string& name, bool withContainers = true) {
    // The fields filled in below are in place when the batch closes, which is when a component's
    // creation step sees them. The batch ends as this function returns.
    eng::World::CreationBatch batch(world);
    eng::Object& root = world.CreateObject(name);
    T& r = root.AddComponent<T>();
    if (withContainers) {
      eng::Object& revive = world.CreateObject("Revive", &root);
      eng::Object& dead = world.CreateObject("Dead", &root);
      AddJournal(revive);
      AddJournal(revive);
      AddJournal(dead);
      r.m_ReviveTransfosContainer.Reset(&revive);
      r.m_DeadTransfosContainer.Reset(&dead);
    }
    // Both arguments are written as digits, so "onRevived(1,0)" reads as revived and animated.
    r.onRevived.Connect([this](bool _Revive, bool _Immediate) {
      journal.push_back(std::string("onRevived(") + (_Revive ? "1" : "0") + "," + (_Immediate ? "1" : "0") + ")");
    });
    return r;
  }
  // Two calls on one container give two components with the same journal name, which is why a
  // revival shows up as two equal "Revive.Play" steps.
  void AddJournal(eng::Object& container) {
    // The journal names a transformation by its container.
    container.AddComponent<JournalTransformation>().m_Journal = &journal;
  }

  std::vector<std::string> journal;
};

using Steps = std::vector<std::string>;

// Where the look changes, the order is part of the contract: the opposite look is stopped, the new
// one plays, and listeners hear of it last.
TEST_F(RevivableTest, EachChangePlaysItsTransformationsThenAnnouncesIt) {
  struct Case {
    const char* name;
    std::function<void(Revivable&)> act;
    Steps expected;
    bool revived;
    bool temporary;
  };
  const std::vector<Case> cases = {
      {"load outside every bubble", [](Revivable& r) { r.Init(false); }, {}, false, false},
      {"load inside a saved bubble", [](Revivable& r) { r.Init(true); },
       {"Dead.Stop", "Revive.Play(1)", "Revive.Play(1)", "onRevived(1,1)"}, true, false},
      {"a bubble grows over it", [](Revivable& r) { r.Revive(false); },
       {"Dead.Stop", "Revive.Play(0)", "Revive.Play(0)", "onRevived(1,0)"}, true, false},
      {"the player's bubble passes", [](Revivable& r) { r.ReviveTemporary(true, false); },
       {"Dead.Stop", "Revive.Play(0)", "Revive.Play(0)", "onRevived(1,0)"}, false, true},
      {"the player's bubble leaves",
       [](Revivable& r) {
         // Arriving writes the first four steps. Leaving writes the other four, the mirror image:
         // both Revive transformations stop, then the Dead one plays.
         r.ReviveTemporary(true, false);
         r.ReviveTemporary(false, false);
       },
       {"Dead.Stop", "Revive.Play(0)", "Revive.Play(0)", "onRevived(1,0)", "Revive.Stop", "Revive.Stop", "Dead.Play(0)",
        "onRevived(0,0)"},
       false, false},
      {"a real bubble covers a temporary revival",
       [](Revivable& r) {
         // The revive look is already showing, so the real revival adds just a second announcement
         // and restarts nothing. What changes is the flags, from temporary to revived.
         r.ReviveTemporary(true, false);
         r.Revive(false);
       },
       {"Dead.Stop", "Revive.Play(0)", "Revive.Play(0)", "onRevived(1,0)", "onRevived(1,0)"}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All rows share one journal. It is cleared before the structure is made, so a step written
    // during creation would fail the row too.
    journal.clear();
    Revivable& r = MakeStructure(c.name);
    c.act(r);
    EXPECT_EQ(journal, c.expected);
    EXPECT_EQ(r.IsRevived(), c.revived);
    EXPECT_EQ(r.IsTemporaryRevived(), c.temporary);
  }
}

TEST_F(RevivableTest, ARevivableRegistersWhereItStandsWithTheBubbleOutline) {
  CircleManager& circles = world.CreateObject("CircleManager").AddComponent<CircleManager>();
  eng::Object* placed = nullptr;
  {
    // The inner scope closes the batch before the move below. Registration therefore sees (4, 0,
    // -3), and the recorded position is a copy that the move to (9, 0, 9) leaves alone.
    eng::World::CreationBatch batch(world);
    placed = &world.CreateObject("House");
    placed->GetTransform().SetPosition({4, 0, -3});
    placed->AddComponent<Revivable_Prop>();
  }
  placed->GetTransform().SetPosition({9, 0, 9});  // moving later does not change what was recorded
  ASSERT_EQ(circles.GetRevivableSpots().size(), 1u);
  EXPECT_EQ(circles.GetRevivableSpots()[0].m_Revivable.Get(), placed->GetComponent<Revivable>());
  EXPECT_EQ(circles.GetRevivableSpots()[0].m_RevivablePos, glm::vec3(4, 0, -3));
}

// With neither container set, revivals in both directions must still reach the listener, one
// announcement for each call and in call order.
TEST_F(RevivableTest, WithoutContainersOnlyTheNotificationHappens) {
  Revivable& r = MakeStructure("Bare", /*withContainers=*/false);
  r.ReviveTemporary(true, true);
  r.ReviveTemporary(false, true);
  r.Revive(false);
  EXPECT_EQ(journal, (Steps{"onRevived(1,1)", "onRevived(0,1)", "onRevived(1,0)"}));
  EXPECT_TRUE(r.GetReviveTransfos().empty());
}

// A repairable with a need of 5 wood, a repair transformation and an optional mission condition.
class RepairableTest : public RevivableTest {
 protected:
  // The test plays the mission: this keeps the callback it is handed, and the test fires it by
  // hand. m_CanUnlock stays false throughout, so the payment can open only through the callback,
  // not through asking again.
  class Condition : public eng::Component, public IGoalUnlockCondition {
   public:
    bool m_CanUnlock = false;
    std::function<void()> m_Callback;
    bool CanUnlock() const override { return m_CanUnlock; }
    void SetUnlockCallback(std::function<void()> _OnUnlock) override { m_Callback = std::move(_OnUnlock); }
  };

  RepairableTest() {
    m_Wood.m_SaveKey = "Wood";
    save = &Open();
    world.CreateObject("Tracker").AddComponent<TrackerManager>();
  }

  Revivable_Repairable& MakeRepairable(const std::string& name, bool repairedAtStart = false, bool withCondition = false) {
    eng::World::CreationBatch batch(world);
    eng::Object& root = world.CreateObject(name);
    if (withCondition) condition = &root.AddComponent<Condition>();
    auto& need = root.AddComponent<NeedCurrency>();
    NeedCurrency::Need wood;
    wood.m_Data = &m_Wood;
    wood.m_Count = 5;
    need.m_Needs = {wood};
    auto& r = root.AddComponent<Revivable_Repairable>();
    eng::Object& repair = world.CreateObject("Repair", &root);
    repair.AddComponent<JournalTransformation>().m_Journal = &journal;
    r.m_RepairTransfosContainer.Reset(&repair);
    r.m_NeedCurrency.Reset(&need);
    r.m_RepairedAtStart = repairedAtStart;
    // Null unless the test has set zoneTemplate before this call; setting it later has no effect
    // on this structure.
    r.m_DisplayNeedCompletionZoneTemplate = zoneTemplate;
    r.onRepaired.Connect([this] { journal.push_back("onRepaired"); });
    return r;
  }
  static NeedCurrency& Need(Revivable_Repairable& r) { return *r.m_NeedCurrency; }
  // Gives the full total, here 5 of 5, then has the need check itself. The repair is expected as
  // soon as this returns, without a frame in between.
  static void PayInFull(Revivable_Repairable& r) {
    Need(r).m_Needs[0].SetGivenCount(Need(r).m_Needs[0].GetTotalCount());
    Need(r).CheckValidated();
  }
  // The key ends in the object's name, so structures that must not share a repair need different
  // names. Store the cached files before reading. An absent value gives an empty optional, which
  // also fails a comparison with 1.
  std::optional<int> SavedState(const std::string& name) {
    return StoredAs<int>(SaveManager::c_LevelFile, std::string(Revivable_Repairable::c_SaveKeyPrefix) + "_" + name);
  }

  CurrencyData m_Wood;
  SaveManager* save = nullptr;
  Condition* condition = nullptr;
  const eng::Template* zoneTemplate = nullptr;
};

TEST_F(RepairableTest, ARevivedStructureAsksToBePaidAndIsRepairedWhenPaid) {
  InstallServices();
  Revivable_Repairable& r = MakeRepairable("Bridge");
  r.Init(false);
  EXPECT_FALSE(Need(r).IsEnabled()) << "dead structures take no payment";
  r.Revive(false);
  EXPECT_TRUE(Need(r).IsEnabled());
  EXPECT_FALSE(r.IsRepaired());
  journal.clear();
  PayInFull(r);
  EXPECT_TRUE(r.IsRepaired());
  EXPECT_EQ(journal, (Steps{"Repair.Play(0)", "onRepaired"})) << "the repair is animated, then announced";
  save->StoreCachedFiles();
  EXPECT_EQ(SavedState("Bridge"), 1);
  EXPECT_NE(ReadBytes(dir / "analytics.jsonl").find("Checkpoint:Level_1:Bridge"), std::string::npos)
      << "analytics hears of the repair";
}

TEST_F(RepairableTest, ARepairIsRememberedAcrossAReload) {
  {
    Revivable_Repairable& r = MakeRepairable("House");
    r.Init(true);
    PayInFull(r);
    // The first House is gone before the save is reloaded, so the second one can know of the
    // repair only from the stored value.
    world.Destroy(r.GetObject());
  }
  save = &Reload();
  journal.clear();
  Revivable_Repairable& again = MakeRepairable("House");
  // The list checked below has no "onRepaired": loading a finished repair shows it but does not
  // announce it again.
  again.Init(true);
  EXPECT_TRUE(again.IsRepaired());
  EXPECT_FALSE(Need(again).IsEnabled()) << "a repaired structure never asks again";
  // The repaired look is shown at once (Revive and Init both refresh it).
  EXPECT_EQ(journal, (Steps{"Repair.Play(1)", "Repair.Play(1)"}));
}

TEST_F(RepairableTest, RepairedAtStartIsSavedTheMomentItIsRevived) {
  for (bool atLoad : {true, false}) {
    SCOPED_TRACE(atLoad ? "revived at load" : "revived in play");
    // Each pass needs its own name. With a shared one, the 1 saved in the first pass would satisfy
    // the second even if that one saved nothing.
    const std::string name = atLoad ? "FreeAtLoad" : "FreeInPlay";
    Revivable_Repairable& r = MakeRepairable(name, /*repairedAtStart=*/true);
    if (atLoad) r.Init(true);
    else r.Revive(false);
    EXPECT_TRUE(r.IsRepaired());
    EXPECT_FALSE(Need(r).IsEnabled());
    save->StoreCachedFiles();
    EXPECT_EQ(SavedState(name), 1);
  }
}

TEST_F(RepairableTest, AnUnmetMissionConditionHoldsThePaymentBackUntilItUnlocks) {
  InstallServices({"B_LINEAR_PROGRESSION_ON_OFF=true"});
  Frame();  // the remote values are ready
  Revivable_Repairable& r = MakeRepairable("Barrage", false, /*withCondition=*/true);
  r.Revive(false);
  EXPECT_FALSE(Need(r).IsEnabled());
  ASSERT_TRUE(condition->m_Callback);
  condition->m_Callback();
  EXPECT_TRUE(Need(r).IsEnabled());

  // Without linear progression the condition is not asked.
  InstallServices({"B_LINEAR_PROGRESSION_ON_OFF=false"});
  Frame();
  condition = nullptr;
  // This condition also answers false, so an open payment here can come only from the flag being
  // off.
  Revivable_Repairable& free = MakeRepairable("FreeBarrage", false, /*withCondition=*/true);
  free.Revive(false);
  EXPECT_TRUE(Need(free).IsEnabled());
}

TEST_F(RepairableTest, TheZoneIsMadeOnceAndFollowsTheCurrentGoalFlag) {
  eng::DataLibrary library;
  eng::DataErrors errors;
  zoneTemplate = library.AddTemplate("need_zone", R"({"name": "Zone", "components": [{"type": "DisplayNeedCompletion"}]})", errors);
  ASSERT_NE(zoneTemplate, nullptr);
  Revivable_Repairable& r = MakeRepairable("Tower");
  r.SetCurrentGoal(true);
  r.Init(false);
  EXPECT_EQ(r.GetDisplayNeedCompletionZone(), nullptr) << "no zone while dead";
  r.Revive(false);
  DisplayNeedCompletion* zone = r.GetDisplayNeedCompletionZone();
  ASSERT_NE(zone, nullptr);
  EXPECT_EQ(zone->GetObject().Parent(), &r.GetObject());
  // A further refresh must find the zone already made; the same pointer and a count of two
  // children rule out a second one.
  r.RefreshState();
  EXPECT_EQ(r.GetDisplayNeedCompletionZone(), zone);
  EXPECT_EQ(r.GetObject().ChildCount(), 2u) << "the repair container and one zone";
  PayInFull(r);
  EXPECT_TRUE(zone->IsCompleted());
}

}  // namespace
}  // namespace game
