/*
 * Checks how a need works out its price, takes credits, saves them, reports completion and keeps
 * its label in step. A payment has two stages: the credit, the save and validation happen as soon
 * as Pay is called, while the label and onChanged wait for the flying unit to land. Tests
 * therefore step time between a payment and the label checks. Several of them first seed the save
 * or install remote settings, since a need reads both when it is created.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Label.h"
#include "game/economy/currency/CurrencyLine.h"
#include "game/economy/currency/WorldCurrencyUI.h"
#include "game/economy/needs/NeedCurrency.h"
#include "tests/game/economy/needs/NeedTestSupport.h"

namespace game {
namespace {

using testing_support::NeedTest;

class NeedCurrencyTest : public NeedTest {
 protected:
  NeedCurrencyTest() { Open(); }

  static std::string LineText(const NeedCurrency& need, const CurrencyData* kind) {
    const CurrencyLine* line = need.GetCurrencyUI()->GetLine(kind->Id());
    return line && line->m_CountText ? line->m_CountText->GetText() : "<none>";
  }
  // Looks at the line's own flag only, so a line can count as shown while the whole label is
  // hidden; tests that care check the label's object as well.
  static bool LineShown(const NeedCurrency& need, const CurrencyData* kind) {
    const CurrencyLine* line = need.GetCurrencyUI()->GetLine(kind->Id());
    return line && line->GetObject().ActiveSelf();
  }
};

// A resource's price is count x multiplier / 5, rounded half to even, times 5, and at least 5. For
// 25 x 0.5 that is 12.5 / 5 = 2.5, which goes to 2 and gives 10. The largest result is 2147483645,
// the highest multiple of five that fits an int.
TEST(NeedRequiredCount, ResourcesRoundToFivesHalfToEvenOtherKindsKeepTheirAmount) {
  struct Case {
    int count;
    double multiplier;
    bool inBag;
    int expected;
  };
  const Case cases[] = {
      {3, 1.2, true, 5},     // 3.6 -> at least 5
      {3, 1.2, false, 3},    // money: the multiplier does not apply
      {12, 1.2, true, 15},   // 14.4 / 5 = 2.88 -> 3
      {10, 1.2, true, 10},   // 12 / 5 = 2.4 -> 2
      {2, 1.2, true, 5},
      {25, 0.5, true, 10},   // 2.5 goes to the even 2
      {15, 0.5, true, 10},   // 1.5 goes to the even 2
      {40, -3.0, true, 5},   // a negative multiplier never makes a need free
      {0, 1.2, true, 5},
      {1'000'000'000, 1e9, true, 5 * (std::numeric_limits<int>::max() / 5)},  // no overflow
  };
  for (const Case& c : cases)
    EXPECT_EQ(NeedCurrency::Need::RequiredCount(c.count, c.multiplier, c.inBag), c.expected)
        << c.count << " x " << c.multiplier << (c.inBag ? " in bag" : "");
}

TEST_F(NeedCurrencyTest, PlanetOneStructuresUseTheirOwnMultiplierByExactName) {
  // The common value is set to 2 so that it differs from the built-in 1.2 and shows which cases
  // fall back to it. The keys must be spelled exactly as here: the 3.0 expected for the spaceship
  // depends on the second one.
  InstallServices({"F_RESSOURCE_NEED_MULTIPLIER_ROUNDED=2", "F_W1_RESSOURCE_NEED_MUTLIPLIER_SPACESHIP=3"});
  struct Case {
    const char* name;
    int planet;
    double expected;
  };
  const Case cases[] = {
      {"EastCloseBubble", 1, 0.5},    // its own variable, at its default
      {"EastCloseBubble", 2, 2.0},    // later planets: the common value
      {"SpaceShip_Level_1", 1, 3.0},  // its own variable, set remotely
      {"NorthClosebubble", 1, 1.2},   // the level's spelling
      {"NorthCloseBubble", 1, 2.0},   // another letter case is another name
      {"Bridge_07", 1, 2.0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(NeedCurrency::MultiplierFor(c.name, c.planet), c.expected) << c.name << " on " << c.planet;
}

TEST_F(NeedCurrencyTest, TheMultiplierFollowsTheSavedPlanetAndTheParentWhenSavedWithIt) {
  // 20 wood: x0.5 gives 10 for the planet-1 "EastCloseBubble", x1.2 gives 25 elsewhere.
  eng::Object& bubble = world.CreateObject("EastCloseBubble");
  // Saved with its parent, the need is looked up under the parent's name: 20 x 0.5 = 10. The next
  // one uses its own name, "Other", and gets the common 1.2: 24 / 5 = 4.8, rounded to 5, gives 25.
  EXPECT_EQ(MakeNeed("Need", {{wood, 20}}, &bubble, true).GetNeeds()[0].GetTotalCount(), 10);
  EXPECT_EQ(MakeNeed("Other", {{wood, 20}}, &bubble, false).GetNeeds()[0].GetTotalCount(), 25);
  EXPECT_EQ(MakeNeed("EastCloseBubble", {{wood, 20}, {money, 20}}).GetNeeds()[1].GetTotalCount(), 20);

  // The saved level decides which planet's multipliers apply, so the same name that gave 10 on
  // planet 1 now gives 25.
  Reload().SaveToPlayerCache("Level", 2);
  EXPECT_EQ(MakeNeed("EastCloseBubble", {{wood, 20}}).GetNeeds()[0].GetTotalCount(), 25);
}

TEST_F(NeedCurrencyTest, AUnitCreditsOneNeedAndNeverMoreThanItStillAsks) {
  struct Case {
    const char* what;
    std::vector<int> payments;  // wood amounts, one unit each
    std::vector<int> given;     // paid amount of the two wood needs afterwards (needs of 10 and 5)
    // The open amount of the first unfinished need of that kind, not the sum: after paying 4 it is
    // 6, although the second wood need still wants 5 more.
    int stillAsked;
  };
  const Case cases[] = {
      {"a chunk that fits", {4}, {4, 0}, 6},
      {"chunks up to the amount", {4, 6}, {10, 0}, 5},
      {"the next same-kind need is paid once the first is full", {10, 3}, {10, 3}, 2},
      {"a chunk above what is left credits nothing", {8, 3}, {8, 0}, 2},
      {"a chunk above the first need never spills into the second", {11}, {0, 0}, 10},
      {"nothing for an empty chunk", {0, -3}, {0, 0}, 10},
  };
  for (const Case& c : cases) {
    // Each case needs its own object name, because paid amounts are saved under it and a reused
    // name would start with the previous case's credits. The fish need sits between the two wood
    // needs to show that other kinds are skipped.
    NeedCurrency& need = MakeNeed(std::string("Need_") + c.what, {{wood, 10}, {fish, 3}, {wood, 5}}, nullptr, false, false);
    need.SetEnabled(true);
    std::vector<eng::Ref<Currency>> units;
    // Payments are matched whole or not at all: after 8 of 10, a chunk of 3 is more than the 2
    // left and credits neither wood need, even though the second has room for it.
    for (int amount : c.payments) units.push_back(Pay(need, wood, amount));
    EXPECT_EQ(need.GetNeeds()[0].GetGivenCount(), c.given[0]) << c.what;
    EXPECT_EQ(need.GetNeeds()[2].GetGivenCount(), c.given[1]) << c.what;
    EXPECT_EQ(need.GetNeeds()[1].GetGivenCount(), 0) << c.what;
    EXPECT_EQ(need.GetCurrencyNeededAmount(*wood), c.stillAsked) << c.what;
    RunSeconds(0.4f);
    // The references turn empty when their units are destroyed, and that includes units that
    // credited nothing.
    for (const auto& unit : units) EXPECT_FALSE(unit) << c.what << ": every unit lands and is removed";
  }
}

TEST_F(NeedCurrencyTest, ADisabledNeedAcceptsAndCreditsNothing) {
  NeedCurrency& need = MakeNeed("Bridge", {{fish, 10}});
  EXPECT_FALSE(need.CanGiveCurrency());
  EXPECT_FALSE(need.CanGiveCurrency(*fish));
  // The amount asked for ignores the enabled flag, so callers have to ask CanGiveCurrency before
  // they pay.
  EXPECT_EQ(need.GetCurrencyNeededAmount(*fish), 10);  // what it wants, once enabled
  Pay(need, fish, 4);
  EXPECT_EQ(need.GetNeeds()[0].GetGivenCount(), 0);

  need.SetEnabled(true);
  EXPECT_TRUE(need.CanGiveCurrency());
  // The limit is inclusive: a chunk equal to the open amount is accepted, one unit more is
  // refused.
  EXPECT_TRUE(need.CanGiveCurrency(*fish, 10));
  EXPECT_FALSE(need.CanGiveCurrency(*fish, 11));
  EXPECT_FALSE(need.CanGiveCurrency(*wood));
}

TEST_F(NeedCurrencyTest, PaidAmountsAreSavedPerNeedAndRestoredAfterARestart) {
  eng::Object& bridge = world.CreateObject("Bridge");
  NeedCurrency& need = MakeNeed("Need", {{fish, 10}, {money, 8}}, &bridge, true);
  need.SetEnabled(true);
  Pay(need, fish, 7);
  Pay(need, money, 3);
  // No time has passed since the payments, so the save must have been written at the credit and
  // not at the landing. A structure lost while units are in flight keeps what was paid.
  EXPECT_EQ(Reload().GetObjectState("NeedCurrency_0", need.GetObject(), true), 7);

  // The first need goes away before the second is built under the same names, so the amounts can
  // come only from the save.
  world.Destroy(need.GetObject());
  NeedCurrency& again = MakeNeed("Need", {{fish, 10}, {money, 8}}, &bridge, true);
  EXPECT_EQ(again.GetNeeds()[0].GetGivenCount(), 7);
  EXPECT_EQ(again.GetNeeds()[1].GetGivenCount(), 3);
  // Progress counts units across all kinds: (7 + 3) / (10 + 8).
  EXPECT_FLOAT_EQ(again.GetProgression(), 10.0f / 18.0f);
  EXPECT_EQ(again.GetCurrencyNeededAmount(*fish), 3);
  EXPECT_TRUE(again.HasCurrencyCount(*money, 3));
  EXPECT_FALSE(again.HasCurrencyCount(*money, 4));
  EXPECT_EQ(LineText(again, fish), "3");
  EXPECT_EQ(LineText(again, money), "5");

  // The key names the parent only when the need is saved with it.
  EXPECT_EQ(SaveManager::ObjectStateKey("NeedCurrency_1", again.GetObject(), true), "NeedCurrency_1_Bridge_Need");
}

TEST_F(NeedCurrencyTest, DamagedSavedAmountsAreKeptWithinTheNeed) {
  SaveManager& save = *SaveManager::Instance();
  // The probe only lends its name, since saved states are keyed by object name. It is destroyed
  // before the need is created so that two objects called "Hut" never stand side by side.
  eng::Object& probe = world.CreateObject("Hut");
  save.SetObjectState("NeedCurrency_0", probe, false, -40);
  save.SetObjectState("NeedCurrency_1", probe, false, 1'000'000);
  world.Destroy(probe);
  Frame();
  NeedCurrency& need = MakeNeed("Hut", {{fish, 10}, {money, 5}});
  // Restored amounts are limited to the range from 0 to the price: -40 becomes 0 and a million
  // becomes 5, which keeps progress at 5 / 15.
  EXPECT_EQ(need.GetNeeds()[0].GetGivenCount(), 0);
  EXPECT_EQ(need.GetNeeds()[1].GetGivenCount(), 5);
  EXPECT_FLOAT_EQ(need.GetProgression(), 5.0f / 15.0f);
}

TEST_F(NeedCurrencyTest, ValidationComesWithTheLastCreditAndLandingsFollow) {
  NeedCurrency& need = MakeNeed("House", {{fish, 6}, {money, 2}});
  need.SetEnabled(true);
  int validated = 0, changed = 0;
  need.onValidated.Connect([&] { ++validated; });
  need.onChanged.Connect([&] { ++changed; });

  Pay(need, money, 2);
  EXPECT_TRUE(LineShown(need, money));  // lines change when the unit lands
  RunSeconds(0.4f);
  EXPECT_EQ(changed, 1);
  EXPECT_FALSE(LineShown(need, money));
  EXPECT_TRUE(LineShown(need, fish));

  // The last credit validates the need and disables it at once, so no further payment can slip in
  // during the flight. The label outlives that moment and disappears with the landing, which also
  // raises the second onChanged.
  Pay(need, fish, 6);
  EXPECT_EQ(validated, 1);  // while the unit is still in the air
  EXPECT_EQ(changed, 1);
  EXPECT_TRUE(need.IsValidated());
  EXPECT_FALSE(need.IsEnabled());
  EXPECT_FALSE(need.CanGiveCurrency());
  EXPECT_TRUE(need.GetCurrencyUI()->GetObject().ActiveSelf());  // it counts down until the unit lands
  EXPECT_FLOAT_EQ(need.GetProgression(), 1.0f);
  RunSeconds(0.4f);
  EXPECT_FALSE(need.GetCurrencyUI()->GetObject().ActiveSelf());
  EXPECT_EQ(changed, 2);
  EXPECT_EQ(validated, 1);
  // Validation is announced once; checking a finished need again must not fire onValidated a
  // second time, or an owner would repeat its reward.
  need.CheckValidated();
  EXPECT_EQ(validated, 1);
  need.SetEnabled(true);  // an owner enabling it again shows no empty label
  EXPECT_FALSE(need.CanGiveCurrency());
  EXPECT_FALSE(need.GetCurrencyUI()->GetObject().ActiveSelf());
}

TEST_F(NeedCurrencyTest, ANeedPaidInAnEarlierRunIsValidatedAtOnceWithoutALabel) {
  eng::Object& probe = world.CreateObject("Shed");
  SaveManager::Instance()->SetObjectState("NeedCurrency_0", probe, false, 4);
  world.Destroy(probe);
  Frame();
  NeedCurrency& need = MakeNeed("Shed", {{fish, 4}});
  EXPECT_TRUE(need.IsValidated());
  EXPECT_EQ(need.GetCurrencyUI(), nullptr);
  // With nothing to pay, a need counts as validated from the start.
  EXPECT_TRUE(MakeNeed("Nothing", {}).IsValidated());
}

// A structure that asks its need about the saved progress when it is created, as owners do.
class NeedOwner : public eng::Component {
 public:
  eng::Ref<NeedCurrency> m_Need;
  bool m_SawValidated = false;

 protected:
  // Runs when the creation batch closes, by which time the test has set m_Need. Asking here shows
  // whether the saved amounts are available to an owner during its own creation.
  void OnCreate() override { m_SawValidated = m_Need && m_Need->IsValidated(); }
};

TEST_F(NeedCurrencyTest, OwnersCreatedAlongsideTheirNeedSeeItsSavedProgress) {
  eng::Object& probe = world.CreateObject("Barrage");
  // Parent and child carry the same names as the structure built below, because the key of a need
  // saved with its parent contains both.
  eng::Object& probeNeed = world.CreateObject("Need", &probe);
  SaveManager::Instance()->SetObjectState("NeedCurrency_0", probeNeed, true, 6);
  world.Destroy(probe);
  Frame();

  NeedOwner* owner;
  {
    eng::World::CreationBatch batch(world);
    eng::Object& structure = world.CreateObject("Barrage");
    // The owner is added before its need even exists, so the test also covers the order in which
    // the owner would be the first to ask.
    owner = &structure.AddComponent<NeedOwner>();
    eng::Object& object = world.CreateObject("Need", &structure);
    auto& need = object.AddComponent<NeedCurrency>();
    need.m_Needs.push_back({.m_Data = fish, .m_Count = 6});
    need.m_SaveWithParent = true;
    owner->m_Need.Reset(&need);
  }
  // Read only after the batch has closed; inside the block OnCreate has not run yet and the flag
  // would still be false.
  EXPECT_TRUE(owner->m_SawValidated);
}

TEST_F(NeedCurrencyTest, TheLabelShowsWhatIsOwedOnlyWhileEnabled) {
  NeedCurrency& need = MakeNeed("Tower", {{fish, 9}, {wood, 10}});
  ASSERT_NE(need.GetCurrencyUI(), nullptr);
  EXPECT_EQ(need.GetCurrencyUI()->RegisteredNames(), (std::vector<std::string>{"Fish", "Wood"}));
  EXPECT_FALSE(need.GetCurrencyUI()->GetObject().ActiveSelf());
  need.SetEnabled(true);
  EXPECT_TRUE(need.GetCurrencyUI()->GetObject().ActiveSelf());
  EXPECT_EQ(LineText(need, fish), "9");
  // The credit is immediate but the label still reads 9 until the unit arrives, then 9 - 4 = 5.
  Pay(need, fish, 4);
  EXPECT_EQ(LineText(need, fish), "9");  // refreshed when the unit lands
  RunSeconds(0.4f);
  EXPECT_EQ(LineText(need, fish), "5");
}

TEST_F(NeedCurrencyTest, TheLabelCountsDownWithEachUnitThatLands) {
  // Six units sent a twentieth of a second apart, each flying for 0.2 s, as a payer sends them:
  // the label reads every number from 6 down, one per landing, and goes when the last has landed.
  NeedCurrency& need = MakeNeed("Dock", {{fish, 6}});
  need.SetEnabled(true);
  std::vector<std::string> shown{LineText(need, fish)};
  // Stores a text only when it differs from the last one, so the list is the sequence of changes;
  // a skipped, repeated or reversed number would make the final comparison fail.
  auto record = [&] {
    const std::string text = LineShown(need, fish) && need.GetCurrencyUI()->GetObject().ActiveSelf() ? LineText(need, fish) : "hidden";
    if (text != shown.back()) shown.push_back(text);
  };
  for (int unit = 0; unit < 6; ++unit) {
    Pay(need, fish, 1);
    for (int frame = 0; frame < 3; ++frame) {
      Frame(1.0f / 60);
      record();
    }
  }
  // The last unit left only three frames ago and is still flying, yet its credit has already
  // completed the need.
  EXPECT_TRUE(need.IsValidated());
  // Half a second of frames is ample for the remaining flights of at most 0.2 s.
  for (int frame = 0; frame < 30; ++frame) {
    Frame(1.0f / 60);
    record();
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"6", "5", "4", "3", "2", "1", "hidden"}));
}

TEST_F(NeedCurrencyTest, WithTheNoMetalSwitchMetalNeedsAreIgnored) {
  InstallServices({"B_NO_METAL_NO_ENNEMIS=true"});
  NeedCurrency& onlyMetal = MakeNeed("Forge", {{metal, 10}});
  // With metal ignored, a need that asks only for metal has nothing left to pay and behaves like
  // an empty one: validated at once and without a label.
  EXPECT_TRUE(onlyMetal.IsValidated());
  EXPECT_EQ(onlyMetal.GetCurrencyUI(), nullptr);

  NeedCurrency& both = MakeNeed("Mill", {{wood, 5}, {metal, 10}});
  both.SetEnabled(true);
  EXPECT_FALSE(both.CanGiveCurrency(*metal));
  EXPECT_EQ(both.GetCurrencyNeededAmount(*metal), 0);
  EXPECT_EQ(both.GetCurrencyUI()->RegisteredNames(), (std::vector<std::string>{"Wood"}));
  // The refused metal must neither be credited nor move the progress; paying the 5 wood alone then
  // completes the need although the metal entry stays at 0.
  Pay(both, metal, 5);
  EXPECT_EQ(both.GetNeeds()[1].GetGivenCount(), 0);
  EXPECT_FLOAT_EQ(both.GetProgression(), 0.0f);
  Pay(both, wood, 5);
  EXPECT_TRUE(both.IsValidated());
}

TEST_F(NeedCurrencyTest, AUnitLandingAfterItsStructureIsGoneIsOnlyRemoved) {
  NeedCurrency& need = MakeNeed("Doomed", {{fish, 5}});
  need.SetEnabled(true);
  int changed = 0;
  need.onChanged.Connect([&] { ++changed; });
  eng::Ref<Currency> unit = Pay(need, fish, 2);
  // The need is destroyed while its unit is in the air, so the landing finds no need to update.
  // The unit still has to remove itself, and onChanged must stay silent.
  world.Destroy(need.GetObject());
  RunSeconds(0.4f);
  EXPECT_FALSE(unit);
  EXPECT_EQ(changed, 0);
}

}  // namespace
}  // namespace game
