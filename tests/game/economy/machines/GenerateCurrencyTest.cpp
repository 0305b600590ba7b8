/*
 * Follows an extractor from its unlocking through production, picks, bonuses, upgrades and
 * restarts. Units are made one by one, a period apart, until the places are full, and the stock is
 * written to the save as it changes. Tests start either from a locked machine that is paid for in
 * play, or from a saved one through Working. What a test puts in the save must be there before the
 * first frame, when the machine reads it.
 */
#include "game/economy/machines/GenerateCurrency.h"

#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "engine/device/TimeSpan.h"
#include "game/economy/currency/Currency.h"
#include "game/save/DateTimeText.h"
#include "tests/game/economy/machines/MachineTestSupport.h"

namespace game {
namespace {

using eng::device::TimeSpan;

class GenerateCurrencyTest : public testing_support::MachineTest {
 protected:
  // Reads the stock from the save and not from the machine, under the key of the extractor's
  // record.
  int SavedStock(const GenerateCurrency& machine) {
    return Save().GetObjectCurrencyQuantity("Extractor", machine.GetObject(), false);
  }
  // Takes one unit as the player's collect routine does.
  void Take(GenerateCurrency& machine) {
    // Picking takes the unit out of the machine's stock; collecting then hands it to the player.
    Currency* unit = machine.PickCurrency();
    ASSERT_NE(unit, nullptr);
    stack->CollectCurrency(*unit, true);
  }
};

TEST_F(GenerateCurrencyTest, PayingTheNeedUnlocksTheMachineAndItStartsProducing) {
  GenerateCurrency& machine = MakeExtractor();
  Frame();
  EXPECT_FALSE(machine.m_NeedCurrency->IsEnabled());  // not before the bubbles reach it
  // False stands for a revival in play, true for one restored from a save. It opens the need but
  // does not unlock the machine.
  machine.m_Revivable->Revive(false);
  ASSERT_TRUE(machine.m_NeedCurrency->IsEnabled());
  EXPECT_FALSE(machine.IsGenerating());
  for (int i = 0; i < 5; ++i) machine.m_NeedCurrency->GiveCurrency(Unit(wood, {3, 0, 0}), 1);
  RunSeconds(1.5f);
  ASSERT_TRUE(machine.IsUnlocked());
  EXPECT_TRUE(machine.IsGenerating());
  EXPECT_TRUE(extractorData->IsUnlocked(machine.GetObject()));
  EXPECT_EQ(machine.GetObject().Layer(), eng::Layers::ByName("CollectCurrency"));
  // The fixture adds this volume switched off, so finding it on shows that unlocking enabled it.
  EXPECT_TRUE(machine.GetObject().GetComponent<eng::SphereVolume>()->Enabled());
  EXPECT_TRUE(machine.m_Extractor->IsUnlockedLook());
  EXPECT_TRUE(machine.GetCurrencyUI()->IsShown());
  EXPECT_EQ(machine.GetMaxCapacity(), 5);
  EXPECT_FLOAT_EQ(machine.GetFrequency(), 6);
  EXPECT_EQ(machine.GetCurrencyUI()->GetShownText(), "0/5");
  // Just past one period of 6 seconds, so exactly one unit is due.
  RunSeconds(6.1f);
  EXPECT_EQ(machine.GetCount(), 1);
  EXPECT_EQ(SavedStock(machine), 1);
  EXPECT_EQ(machine.GetCurrencyUI()->GetShownText(), "1/5");
}

TEST_F(GenerateCurrencyTest, AFullMachineWaitsForThePlayerAndRestartsItsPeriodWhenHeTakesOne) {
  GenerateCurrency& machine = MakeExtractor();
  // Five is the capacity of level 0, so the machine starts out full.
  Save().SaveObjectCurrencyQuantity("Extractor", machine.GetObject(), false, 5);
  Working(machine);
  // More than three periods go by and nothing is added above the capacity.
  RunSeconds(20);
  EXPECT_TRUE(machine.IsFull());
  EXPECT_EQ(machine.GetCount(), 5);
  Take(machine);
  EXPECT_EQ(machine.GetCount(), 4);
  EXPECT_EQ(SavedStock(machine), 4);
  RunSeconds(5.8f);  // the period counts from the pick, not from when it filled up
  EXPECT_EQ(machine.GetCount(), 4);
  // Now 6.1 seconds have passed since the pick, just over one period.
  RunSeconds(0.3f);
  EXPECT_EQ(machine.GetCount(), 5);
}

TEST_F(GenerateCurrencyTest, BonusesShortenThePeriodAndALongFrameMakesOneUnit) {
  GenerateCurrency& machine = Working(MakeExtractor());
  machine.OnBonusActivated("ProductionTimed", 0.5f, true);
  // The factor 0.5 turns the 6 seconds of level 0 into 3.
  EXPECT_DOUBLE_EQ(machine.GetPeriod(), 3);
  EXPECT_TRUE(machine.GetCurrencyUI()->IsGolden());
  RunSeconds(3.1f);
  EXPECT_EQ(machine.GetCount(), 1);
  machine.OnBonusActivated("SomethingElse", 0.1f, true);
  EXPECT_DOUBLE_EQ(machine.GetPeriod(), 3);
  machine.OnBonusActivated("ProductionTimed", 0.5f, false);
  EXPECT_DOUBLE_EQ(machine.GetPeriod(), 6);
  EXPECT_FALSE(machine.GetCurrencyUI()->IsGolden());
  Frame(1.0f);
  Frame(1.0f);  // frames are capped at a second, so a long stall is many long frames
  const int before = machine.GetCount();
  // With the cap raised, one frame can carry 60 seconds. That is ten periods, yet a frame makes
  // one unit at most.
  world.GetTime().SetMaxDelta(60);
  Frame(60.0f);
  EXPECT_EQ(machine.GetCount(), before + 1);
  // Permanent bonuses: a faster period and more places, read again when chosen.
  Save().SetExtractorFrequencyMultiplier(0.5f);
  Save().SetExtractorCapacityOffset(3);
  // The new values are in the save already; this call makes the machine read them: 6 seconds times
  // 0.5 is 3, and 5 places plus 3 are 8.
  machine.OnPermaBonusActivated("PermaBonus_ExtractorFrequency");
  EXPECT_FLOAT_EQ(machine.GetFrequency(), 3);
  EXPECT_EQ(machine.GetMaxCapacity(), 8);
}

TEST_F(GenerateCurrencyTest, UpgradesArePaidOnceByMoneyOrTicketAndStopAtTheLastLevel) {
  GenerateCurrency& machine = Working(MakeExtractor());
  int raised = 0;
  // Counts the upgrades that really took place, so a refused press shows as an unchanged number.
  machine.onUpgrade.Connect([&] { ++raised; });
  EXPECT_TRUE(machine.IsUpgradeShown());
  machine.OnUpgradeButton();  // 50 money, the price of level 1
  EXPECT_EQ(machine.GetLevel(), 1);
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(Money(), 0);
  // Level 1 has 8 places and a period of 5 seconds.
  EXPECT_EQ(machine.GetMaxCapacity(), 8);
  EXPECT_FLOAT_EQ(machine.GetFrequency(), 5);
  EXPECT_EQ(machine.GetCurrencyUI()->GetShownText(), "0/8");
  machine.OnUpgradeButton();  // no money, no ticket: a video is asked for, none plays
  EXPECT_EQ(machine.GetLevel(), 1);
  EXPECT_EQ(raised, 1);
  stack->GiveCurrency(*ticket, 1);
  machine.OnUpgradeButton();  // the ticket pays
  EXPECT_EQ(machine.GetLevel(), 2);
  EXPECT_EQ(raised, 2);
  // The ticket covers the whole price of level 2, which is 150 in money.
  EXPECT_EQ(stack->GetCurrencyCount(*ticket), 0);
  EXPECT_EQ(Money(), 0);
  EXPECT_FALSE(machine.IsUpgradeShown());  // the last level
  stack->GiveCurrency(*ticket, 1);
  machine.OnUpgradeButton();
  EXPECT_EQ(machine.GetLevel(), 2);
  // With no level left, the press must not use up the ticket.
  EXPECT_EQ(stack->GetCurrencyCount(*ticket), 1);
}

TEST_F(GenerateCurrencyTest, ALockedMachineCannotBeUpgraded) {
  GenerateCurrency& machine = MakeExtractor();
  Frame();
  machine.OnUpgradeButton();
  // Upgrade is called directly as well, so the lock must hold there and not just behind the
  // button.
  machine.Upgrade();
  EXPECT_EQ(machine.GetLevel(), 0);
  EXPECT_EQ(Money(), 50);
}

TEST_F(GenerateCurrencyTest, OfflineProductionIsCreditedAndSavedBeforePlay) {
  // Two hours away at 6 s: 144 cycles, 24 units, clamped to the 5 places.
  Save().SetLastDateTime(clock->Now() - TimeSpan::FromHours(2));
  Restart();
  GenerateCurrency& machine = MakeExtractor();
  // Unlocked and stocked in the save before the first frame, because the credit for the absence is
  // worked out when the machine starts.
  extractorData->Unlock(machine.GetObject());
  Save().SaveObjectCurrencyQuantity("Extractor", machine.GetObject(), false, 1);
  Frame();
  EXPECT_EQ(machine.GetCount(), 5);
  EXPECT_EQ(SavedStock(machine), 5);
}

TEST_F(GenerateCurrencyTest, AClockSetBackOrAShortAbsenceNeverRemovesStock) {
  // A negative absence puts the last date two hours ahead of the clock. The 30 seconds would be
  // five periods of production, yet such a short absence credits nothing.
  for (TimeSpan absence : {-TimeSpan::FromHours(2), TimeSpan::FromSeconds(30)}) {
    Save().SetLastDateTime(clock->Now() - absence);
    Restart();
    GenerateCurrency& machine = MakeExtractor();
    extractorData->Unlock(machine.GetObject());
    Save().SaveObjectCurrencyQuantity("Extractor", machine.GetObject(), false, 3);
    Frame();
    EXPECT_EQ(machine.GetCount(), 3);
    Destroy(machine);
  }
}

TEST_F(GenerateCurrencyTest, ABadSavedStockOrLevelIsBroughtIntoRange) {
  struct Case {
    // A stock of 40 is cut to the 5 places, -7 is raised to 0, and level 99 becomes the last
    // level, with 12 places.
    int stock, level, count, capacity;
  } cases[] = {{40, 0, 5, 5}, {-7, 0, 0, 5}, {2, 99, 2, 12}};
  for (const Case& c : cases) {
    GenerateCurrency& machine = MakeExtractor();
    Save().SaveObjectCurrencyQuantity("Extractor", machine.GetObject(), false, c.stock);
    Working(machine, c.level);
    EXPECT_EQ(machine.GetCount(), c.count) << c.stock;
    EXPECT_EQ(machine.GetMaxCapacity(), c.capacity) << c.level;
    // The corrected number is also written back to the save.
    EXPECT_EQ(SavedStock(machine), c.count);
    // Long enough for one unit and too short for two, both at the 6 seconds of level 0 and at the
    // 4 seconds of the last level.
    RunSeconds(6.2f);
    EXPECT_EQ(machine.GetCount(), std::min(c.count + 1, c.capacity));  // it keeps working
    Destroy(machine);
  }
}

TEST_F(GenerateCurrencyTest, AStepWithoutItsPeriodFillsOneUnitAFrameAndNeverDivides) {
  // Changed before the machine is built, so it starts with a period of zero.
  extractorData->m_Steps[0].m_Values = {{LevelUpgrade::MACHINE_SPOTS, 4}};  // no MACHINE_FREQUENCY
  GenerateCurrency& machine = Working(MakeExtractor());
  EXPECT_FLOAT_EQ(machine.GetFrequency(), 0);
  EXPECT_EQ(machine.GetCount(), 4);  // a zero period fills at start, whatever the absence
  Take(machine);
  Take(machine);
  Take(machine);
  // Three picks leave 1 of 4, and each frame then adds one unit until the places are full.
  Frame();
  EXPECT_EQ(machine.GetCount(), 2);  // one unit a frame
  Frame();
  EXPECT_EQ(machine.GetCount(), 3);
  Frames(5);
  EXPECT_EQ(machine.GetCount(), 4);
  EXPECT_TRUE(machine.IsFull());
}

TEST_F(GenerateCurrencyTest, ARestartKeepsTheStockAndTheLevel) {
  GenerateCurrency& machine = Working(MakeExtractor());
  machine.OnUpgradeButton();
  // Level 1 has a period of 5 seconds, so one unit is made.
  RunSeconds(5.1f);
  ASSERT_EQ(machine.GetCount(), 1);
  Destroy(machine);
  Restart();
  GenerateCurrency& again = MakeExtractor();
  Frame();
  again.m_Revivable->Revive(true);
  EXPECT_TRUE(again.IsUnlocked());
  EXPECT_TRUE(again.IsGenerating());
  EXPECT_EQ(again.GetLevel(), 1);
  // The clock was not moved on across the restart, so the count is just the saved unit.
  EXPECT_EQ(again.GetCount(), 1);
  EXPECT_EQ(again.GetMaxCapacity(), 8);
}

}  // namespace
}  // namespace game
