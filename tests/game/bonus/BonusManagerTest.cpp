/*
 * Feeds harvest hits to the bonus manager and checks which offers appear, and how bonuses start,
 * restart and end. The fixture builds the desk, the upgrades and the manager first, then fills in
 * the offer data and emits the phase changes that bring the manager into play. A test sets the
 * bag's load and a script of rolls, reports a hit and reads the manager's list of bonuses. The
 * script is used up in the order the manager asks, so a roll added or moved there shifts the
 * meaning of the scripts here.
 */
#include "game/bonus/BonusManager.h"

#include <cmath>
#include <deque>
#include <memory>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/Transform.h"
#include "game/bonus/Bonus.h"
#include "game/bonus/IAPBonusData_BagUpgrade.h"
#include "game/bonus/RVBonusData_BagTimed.h"
#include "game/bonus/RVBonusData_BagUpgrade.h"
#include "game/bonus/RVBonusData_GoldenTool.h"
#include "game/economy/desk/DeskManager.h"
#include "game/economy/grinding/IGrindable.h"
#include "game/framework/FSMManager.h"
#include "tests/game/economy/upgrades/UpgradeTestSupport.h"

namespace game {
namespace {

// A resource that was hit, as the bonus manager sees it.
class HitResource final : public IGrindable {
 public:
  // The tests expect offers from a hit without a currency, so bag load and rolls have to be enough
  // to bring them.
  const CurrencyData* GetCurrencyData() const override { return nullptr; }
  glm::vec3 GetTriggerPosition() const override { return {0, 0, 4}; }
  glm::vec3 GetGrindPosition() const override { return {0, 0, 4}; }
  bool CanBeGrinded() const override { return true; }
  bool GrindHit(const glm::vec3&, int, int, bool) override { return true; }
  void GrindHitPassive(const glm::vec3&) override {}
};

// The bonus manager over a real astronaut with a bag of 10, the desk's bag and tool upgrades, and
// the three harvest offers of the shipped game made in code. Rolls come from a script.
class BonusManagerTest : public testing_support::UpgradeTest {
 protected:
  void BeforePlayer() override {
    eng::DataErrors errors;
    pickup = library.AddTemplate("pickup", R"({"name": "Pickup", "components": [{"type": "RVBonus"}]})", errors);
    ASSERT_TRUE(pickup) << errors.ToString();
    desk = &world.CreateObject("DeskManager").AddComponent<DeskManager>();
    // The first entry is the start and the other two are levels to gain, so bonus levels can raise
    // this upgrade by two at most.
    bagUpgrade = &Upgrade({"Stacking", {{0, 10}, {10, 15}, {20, 20}}});
    toolUpgrade = &Upgrade({"Grinding", {{0, 1}, {10, 2}}});
    desk->SetRecords({bagUpgrade, toolUpgrade});
    manager = &world.CreateObject("BonusManager").AddComponent<BonusManager>();
  }
  void SetUp() override {
    UpgradeTest::SetUp();
    desk->InitUpgrades();
    // With room for 10 the load is easy to read: 6 wood is 0.6 of the bag, to be held against the
    // thresholds.
    stack->SetMaxCapacity(10);
    bag.m_BonusKey = "BagUpgrade";
    goldenBag.m_BonusKey = "BagTimed";
    goldenTool.m_BonusKey = "GrindTimed";
    // The three offers have different types, and a braced list needs one common type, hence the
    // casts to the base pointer.
    for (BonusData* data : {static_cast<BonusData*>(&bag), static_cast<BonusData*>(&goldenBag), static_cast<BonusData*>(&goldenTool)})
      data->m_Template = pickup;
    goldenBag.m_IsTimed = goldenTool.m_IsTimed = true;
    goldenBag.m_TimedDuration = goldenTool.m_TimedDuration = 10;
    manager->m_BagUpgradeRVBonus = &bag;
    manager->m_GoldenBagRVBonus = &goldenBag;
    manager->m_GoldenPickaxeRVBonus = &goldenTool;
    manager->SetRandomSource([this] {
      if (rolls.empty()) return 0.99f;  // nothing more to roll: every chance fails
      const float r = rolls.front();
      rolls.pop_front();
      return r;
    });
    // The phase signal is emitted by hand, so no state machine has to run. The change to LOADING
    // also clears the global cooldown.
    FSMManager::onGamePhaseChanged.Emit(GamePhase::INITIALIZE, GamePhase::LOADING);
    FSMManager::onGamePhaseChanged.Emit(GamePhase::START_TRANSITION, GamePhase::GAME);
    Frame();
  }
  // Empties the wood before giving, so the number is the whole load and not an addition: Carry(6)
  // after Carry(5) leaves 6.
  void Carry(int _Wood) {
    stack->SpendCurrency(*wood, stack->GetCurrencyCount(*wood));
    stack->GiveCurrency(*wood, _Wood);
  }
  // The angles (degrees about the vertical, from the player's forward) of the offers on the ground.
  std::vector<float> OfferAngles() const {
    std::vector<float> angles;
    const glm::vec3 forward = player->GetTransform().Forward();
    for (const Bonus* bonus : manager->GetBonuses()) {
      glm::vec3 to = bonus->GetTransform().Position() - player->GetTransform().Position();
      // The two arguments are the cross and dot products on the ground plane; height is ignored,
      // and distance cancels out. With forward (0, 0, 1) and an offer towards (1, 0, 0) they are
      // -1 and 0, which gives -90 degrees.
      const float a = std::atan2(forward.x * to.z - forward.z * to.x, forward.x * to.x + forward.z * to.z);
      // Turns the sign round and brings the result into 0 to 360: -90 becomes 450 and then 90. An
      // offer almost straight ahead may come out near 0 or near 360.
      angles.push_back(std::fmod(360.f - glm::degrees(a), 360.f));
    }
    return angles;
  }

  HitResource hit;
  const eng::Template* pickup = nullptr;
  DeskManager* desk = nullptr;
  BonusManager* manager = nullptr;
  UpgradeData* bagUpgrade = nullptr;
  UpgradeData* toolUpgrade = nullptr;
  RVBonusData_BagUpgrade bag;
  RVBonusData_BagTimed goldenBag;
  RVBonusData_GoldenTool goldenTool;
  std::deque<float> rolls;
};

TEST_F(BonusManagerTest, AnOfferNeedsABagFullerThanItsThresholdAndItsChance) {
  struct Case {
    int wood;  // of 10
    float roll;
    bool offered;
  };
  // Bag threshold 0.5 and chance 0.4 by default; exactly at the threshold is not enough.
  for (const Case& c : {Case{5, 0.1f, false}, Case{6, 0.1f, true}, Case{6, 0.5f, false}, Case{10, 0.39f, true}}) {
    // Offers of the case before are removed, so the count below belongs to this case alone.
    for (Bonus* b : manager->GetBonuses()) world.Destroy(b->GetObject());
    Frame();
    // An offer that has appeared makes its data unavailable, so without this the case after an
    // offered one would fail for the wrong reason.
    bag.SetAvailable();
    FSMManager::onGamePhaseChanged.Emit(GamePhase::INITIALIZE, GamePhase::LOADING);  // no cooldown
    Carry(c.wood);
    // Assigning replaces what the last case left over. With 6 wood the load 0.6 passes 0.5, so 0.1
    // wins against the chance of 0.4 and 0.5 loses. With 10 wood the golden offers come into reach
    // too, but their roll is the failing 0.99.
    rolls = {0.f, c.roll};  // the angle, then the bag offer's chance
    manager->OnGrindCurrency(hit);
    EXPECT_EQ(manager->GetBonuses().size(), c.offered ? 1u : 0u) << c.wood << " wood, roll " << c.roll;
  }
}

TEST_F(BonusManagerTest, TheGlobalCooldownBlocksEveryOfferUntilItEnds) {
  Carry(10);
  rolls = {0.f, 0.f};
  manager->OnGrindCurrency(hit);
  ASSERT_EQ(manager->GetBonuses().size(), 1u);
  EXPECT_TRUE(manager->IsGlobalWaiting());
  EXPECT_FALSE(bag.IsAvailable());
  // Made available by hand, so that the cooldown is the one thing left that can refuse the offer.
  bag.SetAvailable();
  rolls = {0.f, 0.f};
  manager->OnGrindCurrency(hit);  // during the 20 s cooldown nothing, whatever the chance
  EXPECT_EQ(manager->GetBonuses().size(), 1u);
  RunSeconds(20.1f);
  EXPECT_FALSE(manager->IsGlobalWaiting());
  rolls = {0.f, 0.f};
  manager->OnGrindCurrency(hit);
  // Two, because the first offer was never taken and still lies there.
  EXPECT_EQ(manager->GetBonuses().size(), 2u);
}

TEST_F(BonusManagerTest, AGoldenRollBelowAHalfOffersBothFannedOut) {
  Carry(9);  // above the golden threshold of 0.8
  bagUpgrade->AddBonusLevel(bagUpgrade->MaxBonusAddable());  // no bag offer: the bag is at its last level
  // angle 90, bag offer not possible, golden chance, r < 0.5: the golden bag then the golden tool.
  rolls = {0.25f, 0.f, 0.1f, 0.2f};
  manager->OnGrindCurrency(hit);
  Frames(70);  // the flights land
  std::vector<float> angles = OfferAngles();
  ASSERT_EQ(angles.size(), 2u);
  EXPECT_NEAR(angles[0], 90, 1);
  // The first offer takes the rolled angle, 0.25 of a full turn or 90 degrees, and the second lies
  // 70 degrees further on.
  EXPECT_NEAR(angles[1], 160, 1);
  for (Bonus* b : manager->GetBonuses()) EXPECT_FALSE(b->IsPassive()) << "landed";
}

TEST_F(BonusManagerTest, BagOffersNeedABagUpgradeThatCanTakeALevel) {
  Carry(10);
  bagUpgrade->AddBonusLevel(bagUpgrade->MaxBonusAddable());
  // The second 0 is used up by the bag offer's chance although the bag can take no level. Were
  // that roll skipped, the 0 would go to the golden chance and win; as it is, that chance gets
  // 0.99 and fails.
  rolls = {0.f, 0.f};
  manager->OnGrindCurrency(hit);
  EXPECT_TRUE(manager->GetBonuses().empty());
}

TEST_F(BonusManagerTest, TheAdaptiveBagChanceGrowsWithTheSavedCount) {
  struct Case {
    bool adaptive;
    int taken;
    float chance;
  };
  // The saved count only goes up, so the cases climb.
  for (const Case& c : {Case{true, 0, 0.4f}, Case{true, 1, 0.5f}, Case{true, 2, 0.6f}, Case{false, 3, 0.4f}, Case{true, 7, 0.6f}}) {
    // The option is set through the services, so they are installed anew for each case.
    InstallServices({std::string("B_ADAPTATIVE_LOGIC_BAGUPGRADE_SPAWN=") + (c.adaptive ? "true" : "false")});
    Frame();
    while (Save().GetRVBagUpgradeTaken() < c.taken) Save().AddRVBagUpgradeTaken();
    // Each upgrade taken adds 0.1 to the base of 0.4, up to 0.6: one gives 0.5, two give 0.6 and
    // seven still 0.6. With the option off, three taken leave it at 0.4.
    EXPECT_NEAR(manager->GetRVBagUpgradeProba(), c.chance, 1e-5) << c.adaptive << " " << c.taken;
  }
}

TEST_F(BonusManagerTest, NoPurchaseOfferWithoutAShop) {
  IAPBonusData_BagUpgrade purchase;
  purchase.m_Template = pickup;
  manager->m_BagUpgradeIAPBonus = &purchase;
  Carry(10);
  // With the bag at its last level the rewarded bag offer stays away, so the list would show a
  // purchase offer alone.
  bagUpgrade->AddBonusLevel(bagUpgrade->MaxBonusAddable());
  rolls = {0.f, 0.9f, 0.9f, 0.f};  // angle, golden chance fails, the purchase chance passes
  manager->OnGrindCurrency(hit);
  EXPECT_FALSE(purchase.CanAppear());
  EXPECT_TRUE(manager->GetBonuses().empty());
}

TEST_F(BonusManagerTest, TimedBonusesRestartWithOneLineAndEndForEveryListener) {
  std::vector<std::pair<std::string, bool>> heard;
  // Notes key and state in the order heard, so the final comparison checks the sequence as well as
  // the number of events.
  manager->onBonusActivated.Connect([&](Bonus*, const BonusData& _Data, const glm::vec3&, bool _On) {
    heard.emplace_back(_Data.m_BonusKey, _On);
  });
  manager->ActivateBonus(goldenBag);
  EXPECT_TRUE(stack->IsInfiniteStacking());
  RunSeconds(6);
  manager->ActivateBonus(goldenBag);  // taken again: the full duration again, one entry
  ASSERT_EQ(manager->GetTimedBonuses().size(), 1u);
  RunSeconds(6);
  EXPECT_TRUE(goldenBag.IsTimeActive()) << "12 s after the first take, 6 s after the second";
  // Now 16.2 s after the first take and 10.2 s after the second, just past the 10 s that the
  // second take started anew.
  RunSeconds(4.2f);
  EXPECT_FALSE(goldenBag.IsTimeActive());
  EXPECT_TRUE(goldenBag.IsAvailable());
  EXPECT_FALSE(stack->IsInfiniteStacking()) << "the stack heard the end";
  EXPECT_TRUE(manager->GetTimedBonuses().empty());
  // Two starts but one end: taking the bonus again reports no end for the first run.
  EXPECT_EQ(heard, (std::vector<std::pair<std::string, bool>>{{"BagTimed", true}, {"BagTimed", true}, {"BagTimed", false}}));
}

TEST_F(BonusManagerTest, AZeroDurationMultiplierEndsATimedBonusAtOnce) {
  // The multiplier turns the 10 s of the golden tool into 0.
  InstallServices({"F_RV_GRINDTIMED_DURATION_MULTIPLIER=0"});
  Frame();
  manager->ActivateBonus(goldenTool);
  // Even with no time to run the bonus does start, and the next frame ends it, so the player gets
  // both the start and the end.
  EXPECT_TRUE(player->IsGoldenTool());
  Frame();
  EXPECT_FALSE(goldenTool.IsTimeActive());
  EXPECT_FALSE(player->IsGoldenTool());
}

TEST_F(BonusManagerTest, ABagUpgradeIsCountedAndGrantsWhatTheBagCanStillTake) {
  bag.m_BonusLevelCount = 5;  // more than the two levels left
  manager->ActivateBonus(bag);
  // The count goes up by one for the bonus taken, not by the levels granted, which are two here.
  EXPECT_EQ(Save().GetRVBagUpgradeTaken(), 1);
  EXPECT_EQ(Save().GetUpgradeBonusLevel("Stacking"), 2);
}

TEST_F(BonusManagerTest, AsteroidAmountsGrowWithProgressionInTens) {
  struct Case {
    int reward;
    double progression;
    int amount;
  };
  // The amount is the reward times one plus the progression, in tens: 100 at 0.55 is 155 and gives
  // 160, 50 at 0.5 is 75 and gives 80. A progression that is not a number counts as 0. Twice
  // 2000000000 does not fit an int, so the result stops at 2147483640, the largest multiple of ten
  // that does.
  for (const Case& c : {Case{100, 0, 100}, Case{100, 0.55, 160}, Case{100, 1, 200}, Case{50, 0.5, 80},
                        Case{100, std::nan(""), 100}, Case{2000000000, 1, 2147483640}})
    EXPECT_EQ(BonusManager::GetCurrencyPackAmount(c.reward, c.progression), c.amount) << c.reward << " " << c.progression;
}

TEST_F(BonusManagerTest, NoAsteroidWhenNoBubbleNeedsAChestKind) {
  // The fixture has no bubble that asks for anything, so there is no currency to put in a pack,
  // and the spawn reports false.
  EXPECT_TRUE(manager->GetNeededChestKinds().empty());
  EXPECT_FALSE(manager->SpawnCurrencyPack());
}

}  // namespace
}  // namespace game
