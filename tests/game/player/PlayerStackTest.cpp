#include "game/player/PlayerStack.h"

#include <functional>
#include <limits>

#include "engine/core/Log.h"
#include "game/framework/FSMManager.h"
#include "tests/game/player/PlayerStackTestSupport.h"

namespace game {
namespace {

using testing_support::FakeNeed;
using testing_support::FakeProvider;

class PlayerStackTest : public testing_support::PlayerStackTest {};

constexpr int kIntMax = std::numeric_limits<int>::max();

// The carried kinds and their order: soft currency, ticket, then the planet's list; nothing of the
// planet before GAME, and entering GAME again (or a planet listing the money) adds no duplicate.
TEST_F(PlayerStackTest, CarriesMoneyAndTicketFirstThenThePlanetsKindsOnceEach) {
  Build(false);
  EXPECT_EQ(stack->GetCurrencyTypes(), (std::vector<const CurrencyData*>{money, ticket}));
  EXPECT_EQ(stack->GetCurrencyCount(*money), 50);  // a new player's soft amount
  stack->GiveCurrency(*wood, 5);                   // not carried yet: ignored
  EXPECT_EQ(stack->GetCurrencyCount(*wood), 0);

  int loaded = 0;
  stack->onCurrencyLoaded.Connect([&] { ++loaded; });
  level->m_LevelCurrencies.insert(level->m_LevelCurrencies.begin(), money);
  FSMManager::onGamePhaseChanged.Emit(GamePhase::START_TRANSITION, GamePhase::GAME);
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(stack->GetCurrencyTypes(), (std::vector<const CurrencyData*>{money, ticket, wood, gold, fish, diamond}));
  EXPECT_EQ(stack->GetCurrencyCounts(), (std::vector<int>{50, 7, 0, 0, 0, 7}));

  stack->GiveCurrency(*wood, 3);
  stack->GiveCurrency(*money, 10);
  FSMManager::onGamePhaseChanged.Emit(GamePhase::GAME, GamePhase::GAME);
  EXPECT_EQ(stack->GetCurrencyTypes().size(), 6u);
  EXPECT_EQ(stack->GetCurrencyCount(*wood), 3);
  EXPECT_EQ(stack->GetCurrencyCount(*money), 60);
  EXPECT_EQ(stack->GetCurrencyCount(2), 3);
  EXPECT_EQ(stack->GetCurrencyCount(-1), 0);
  EXPECT_EQ(stack->GetCurrencyCount(99), 0);
}

// Soft and hard currency live in the player file and follow the player to the next planet; planet
// resources live in the level file. Every change is saved at once and comes back after a reload.
TEST_F(PlayerStackTest, SavesEveryChangeToTheRightFileAndRestoresItAfterAReload) {
  Build();
  int changes = 0;
  stack->onCurrencyChanged.Connect([&] { ++changes; });
  stack->GiveCurrency(*money, 25);
  stack->GiveCurrency(*diamond, 2);
  stack->GiveCurrency(*wood, 12);
  stack->SpendCurrency(*wood, 4);
  stack->GiveCurrency(*fish, 3);
  EXPECT_EQ(changes, 5);

  SaveManager& save = *SaveManager::Instance();
  EXPECT_EQ(save.GetCurrency("Wood", false, false), 8);
  EXPECT_EQ(save.GetCurrency("Money", true, false), 75);

  Rebuild();
  EXPECT_EQ(StoredAs<std::int32_t>(SaveManager::c_PlayerFile, "Money"), 75);
  EXPECT_EQ(StoredAs<std::int32_t>(SaveManager::c_PlayerFile, "Diamond"), 9);
  EXPECT_EQ(StoredAs<std::int32_t>(SaveManager::c_LevelFile, "Wood"), 8);
  EXPECT_EQ(StoredAs<std::int32_t>(SaveManager::c_LevelFile, "Fish"), 3);
  EXPECT_FALSE(Stored(SaveManager::c_PlayerFile, "Wood"));
  EXPECT_FALSE(Stored(SaveManager::c_LevelFile, "Money"));
  EXPECT_EQ(stack->GetCurrencyCounts(), (std::vector<int>{75, 7, 8, 0, 3, 9}));

  // The next planet: the level file starts afresh, the player's money stays.
  SaveManager::Instance()->GoToNextLevel();
  Rebuild();
  EXPECT_EQ(stack->GetCurrencyCount(*money), 75);
  EXPECT_EQ(stack->GetCurrencyCount(*diamond), 9);
  EXPECT_EQ(stack->GetCurrencyCount(*wood), 0);
}

// Amounts stay within [0, INT32_MAX] whatever callers or the save file say.
TEST_F(PlayerStackTest, AmountsNeverGoNegativeNorOverflow) {
  Build();
  stack->GiveCurrency(*wood, 5);
  struct Row {
    const char* what;
    std::function<int()> act;
    int returned;
    int woodAfter;
  };
  const std::vector<Row> rows = {
      {"spend less than carried", [&] { return stack->SpendCurrency(*wood, 2); }, 2, 3},
      {"spend more than carried", [&] { return stack->SpendCurrency(*wood, 10); }, 3, 0},
      {"spend from nothing", [&] { return stack->SpendCurrency(*wood, 1); }, 0, 0},
      {"a negative spend", [&] { return stack->SpendCurrency(*wood, -4); }, 0, 0},
      {"a negative gift", [&] { stack->GiveCurrency(*wood, -4); return 0; }, 0, 0},
      {"a gift to the limit", [&] { stack->GiveCurrency(*wood, kIntMax); return 0; }, 0, kIntMax},
      {"a gift past the limit", [&] { stack->GiveCurrency(*wood, 10); return 0; }, 0, kIntMax},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(row.act(), row.returned) << row.what;
    EXPECT_EQ(stack->GetCurrencyCount(*wood), row.woodAfter) << row.what;
    EXPECT_EQ(SaveManager::Instance()->GetCurrency("Wood", false, false), row.woodAfter) << row.what;
  }
  // A bag over the 32-bit limit still answers sensibly.
  stack->GiveCurrency(*gold, 10);
  stack->SetMaxCapacity(100);
  EXPECT_EQ(stack->GetBagCurrencyCount(), kIntMax);
  EXPECT_TRUE(stack->IsMaxCapacity());

  // A corrupt save with a negative amount reads as nothing carried.
  SaveManager::Instance()->SetCurrency("Wood", -30, false, false);
  Rebuild();
  EXPECT_EQ(stack->GetCurrencyCount(*wood), 0);
}

// Only a losable kind can be cleared (selling clears); the others, and kinds not carried, stay.
TEST_F(PlayerStackTest, ClearCurrencyClearsOnlyLosableKinds) {
  Build();
  stack->GiveCurrency(*wood, 9);
  stack->GiveCurrency(*fish, 4);
  struct Row {
    const CurrencyData* kind;
    int cleared;
    int after;
  };
  CurrencyData& stranger = *Kind("Stranger", {.inBag = true, .losable = true});
  for (const Row& row : {Row{wood, 9, 0}, Row{fish, 0, 4}, Row{money, 0, 50}, Row{&stranger, 0, 0}}) {
    EXPECT_EQ(stack->ClearCurrency(*row.kind), row.cleared) << row.kind->m_SaveKey;
    EXPECT_EQ(stack->GetCurrencyCount(*row.kind), row.after) << row.kind->m_SaveKey;
  }
  EXPECT_EQ(SaveManager::Instance()->GetCurrency("Wood", false, false), 0);
}

// The bag: only kinds that take bag room count; full means load >= capacity unless infinite; a
// capacity that is not set yet counts as full rather than dividing by zero.
TEST_F(PlayerStackTest, BagLoadCapacityAndTheFullRule) {
  struct Row {
    int capacity;
    bool infinite;
    int wood, gold, fish;
    int load, spaceLeft;
    float percent;
    bool full, woodCollectable, fishCollectable;
  };
  const std::vector<Row> rows = {
      {40, false, 0, 0, 0, 0, 40, 0.0f, false, true, true},
      {40, false, 10, 5, 100, 15, 25, 0.375f, false, true, true},
      {40, false, 30, 10, 3, 40, 0, 1.0f, true, false, true},
      {40, false, 30, 20, 0, 50, -10, 1.25f, true, false, true},
      {40, true, 30, 20, 0, 50, -10, 1.25f, false, true, true},
      {0, false, 0, 0, 0, 0, 0, 1.0f, true, false, true},
      {-5, false, 1, 0, 0, 1, -6, 1.0f, true, false, true},
  };
  Build();
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "capacity " << row.capacity << " infinite " << row.infinite << " wood " << row.wood);
    for (const CurrencyData* k : {wood, gold, fish}) stack->SpendCurrency(*k, kIntMax);
    stack->GiveCurrency(*wood, row.wood);
    stack->GiveCurrency(*gold, row.gold);
    stack->GiveCurrency(*fish, row.fish);
    stack->SetMaxCapacity(row.capacity);
    stack->SetInfiniteStacking(row.infinite, false);
    EXPECT_EQ(stack->GetBagCurrencyCount(), row.load);
    EXPECT_EQ(stack->GetSpaceLeft(), row.spaceLeft);
    EXPECT_FLOAT_EQ(stack->GetBagPercent(), row.percent);
    EXPECT_EQ(stack->IsMaxCapacity(), row.full);
    EXPECT_EQ(stack->CanCollect(*wood), row.woodCollectable);
    EXPECT_EQ(stack->CanCollect(*fish), row.fishCollectable);
  }
}

// The subscription's infinite bag is for good; the timed bonus's comes and goes.
TEST_F(PlayerStackTest, APermanentInfiniteBagCannotBeSwitchedOff) {
  Build();
  stack->SetInfiniteStacking(true, false);
  EXPECT_TRUE(stack->IsInfiniteStacking());
  stack->SetInfiniteStacking(false, false);
  EXPECT_FALSE(stack->IsInfiniteStacking());
  stack->SetInfiniteStacking(true, true);
  stack->SetInfiniteStacking(false, false);
  stack->SetInfiniteStacking(false, true);
  EXPECT_TRUE(stack->IsInfiniteStacking());
  EXPECT_TRUE(stack->IsInfiniteStackingPermanent());
}

// A unit walked over is counted, saved and destroyed at once; a flying unit is counted and saved at
// once, but the bag bar only shows it when it lands on the player.
TEST_F(PlayerStackTest, CollectingAUnitCountsAtOnceAndTheFlightLandsOnThePlayer) {
  Build();
  stack->SetMaxCapacity(10);
  Frame();

  eng::Ref<Currency> walked(Unit(wood, {3, 0, 0}));
  stack->CollectCurrency(*walked, true);
  EXPECT_EQ(stack->GetCurrencyCount(*wood), 1);
  EXPECT_EQ(SaveManager::Instance()->GetCurrency("Wood", false, false), 1);
  EXPECT_EQ(bagText->GetText(), "1/10");
  EXPECT_FALSE(walked);

  Currency& flying = Unit(gold, {0, 0, 0});
  eng::Ref<Currency> flyingRef(flying);
  stack->CollectCurrency(flying, false);
  EXPECT_EQ(stack->GetCurrencyCount(*gold), 1);
  EXPECT_EQ(SaveManager::Instance()->GetCurrency("Gold", false, false), 1);
  EXPECT_EQ(bagText->GetText(), "1/10");
  Frames(3);
  ASSERT_TRUE(flyingRef);
  EXPECT_GT(flyingRef->GetTransform().Position().x, 0.5f);  // on its way towards the player at x = 10
  EXPECT_LT(flyingRef->GetTransform().Position().x, 9.5f);
  EXPECT_EQ(bagText->GetText(), "1/10");
  RunSeconds(0.3f);
  EXPECT_FALSE(flyingRef);
  EXPECT_EQ(bagText->GetText(), "2/10");

  // The astronaut goes away (the map of planets) while a unit is in the air: it lands at once.
  eng::Ref<Currency> late(Unit(gold, {0, 0, 0}));
  stack->CollectCurrency(*late, false);
  Frames(2);
  playerObject->SetActive(false);
  Frame();
  EXPECT_FALSE(late);
  EXPECT_EQ(bagText->GetText(), "3/10");
  playerObject->SetActive(true);

  // A unit placed on the planet is remembered as collected when it is counted: a game closed
  // during its flight must not bring it back to be counted twice.
  Currency& placed = Unit(gold, {0, 0, 0});
  placed.m_IsSavable = true;
  stack->CollectCurrency(placed, false);
  EXPECT_EQ(SaveManager::Instance()->GetObjectState(Currency::c_CollectSaveKey, placed.GetObject(), true), 1);
  RunSeconds(0.5f);

  // A kind the stack has no slot for stays on the ground.
  CurrencyData& stranger = *Kind("Stranger", {.inBag = true});
  Currency& foreign = Unit(&stranger);
  eng::Ref<Currency> foreignRef(foreign);
  stack->CollectCurrency(foreign, true);
  Frame();
  ASSERT_TRUE(foreignRef);
  EXPECT_FALSE(foreign.IsCollected());
}

// Paying one receiver: chunks of need / m_NbCurrencyGivenMax, single units once a chunk no longer
// fits, never more than carried nor more than wanted.
TEST_F(PlayerStackTest, PaysAReceiverInChunks) {
  struct Row {
    int need, carried, maxChunks;
    std::vector<int> chunks;
  };
  const std::vector<Row> rows = {
      {100, 100, 10, std::vector<int>(10, 10)},
      {100, 37, 10, {10, 10, 10, 1, 1, 1, 1, 1, 1, 1}},
      {1, 5, 10, {1}},
      {5, 50, 10, {1, 1, 1, 1, 1}},
      {25, 50, 10, {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1}},
      {20, 3, 2, {1, 1, 1}},
  };
  Build();
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "need " << row.need << " carried " << row.carried << " chunks " << row.maxChunks);
    stack->SpendCurrency(*wood, kIntMax);
    stack->GiveCurrency(*wood, row.carried);
    stack->m_NbCurrencyGivenMax = row.maxChunks;
    eng::Object& o = world.CreateObject("Need");
    FakeNeed& need = o.AddComponent<FakeNeed>();
    need.m_Wants = {{wood, row.need}};
    stack->GiveCurrency(need);
    EXPECT_TRUE(stack->IsGivingTo(need) || row.chunks.size() == 1);
    RunSeconds(0.07f * static_cast<float>(row.chunks.size()) + 0.1f);
    EXPECT_EQ(need.m_Received, row.chunks);
    EXPECT_FALSE(stack->IsGivingTo(need));
    int paid = 0;
    for (int c : row.chunks) paid += c;
    EXPECT_EQ(stack->GetCurrencyCount(*wood), row.carried - paid);
    EXPECT_EQ(SaveManager::Instance()->GetCurrency("Wood", false, false), row.carried - paid);
    world.Destroy(o);
  }
}

// Kinds are paid in the stack's order; a receiver can be stopped and started again; a second start
// while paying does nothing; a receiver that goes away ends its routine.
TEST_F(PlayerStackTest, PaysKindsInOrderAndStopsWhenAsked) {
  Build();
  stack->GiveCurrency(*wood, 50);
  stack->GiveCurrency(*gold, 50);
  stack->m_NbCurrencyGivenMax = 1;
  eng::Object& o = world.CreateObject("Need");
  FakeNeed& need = o.AddComponent<FakeNeed>();
  need.m_Wants = {{gold, 4}, {money, 3}, {wood, 2}};
  stack->GiveCurrency(need);
  stack->GiveCurrency(need);
  RunSeconds(0.3f);
  EXPECT_EQ(need.m_Received, (std::vector<int>{3, 2, 4}));  // money, wood, gold: the stack's order
  EXPECT_EQ(stack->GetCurrencyCount(*money), 47);

  need.m_Wants = {{wood, 40}};
  stack->m_NbCurrencyGivenMax = 40;
  const int creditedBefore = need.m_Credited;
  stack->GiveCurrency(need);
  RunSeconds(0.12f);
  stack->StopGiveCurrency(need);
  const std::size_t sent = need.m_Received.size();
  RunSeconds(0.3f);
  EXPECT_EQ(need.m_Received.size(), sent);
  EXPECT_FALSE(stack->IsGivingTo(need));
  EXPECT_GT(sent, 4u);
  EXPECT_EQ(stack->GetCurrencyCount(*wood) + (need.m_Credited - creditedBefore), 48);

  stack->GiveCurrency(need);
  EXPECT_TRUE(stack->IsGivingTo(need));
  world.Destroy(o);
  RunSeconds(0.2f);
  EXPECT_FALSE(stack->IsGivingTo(need));
}

// Two receivers paid at once from the same amount never make it negative, and an input zone that
// places one unit per call is never charged more than the units it took.
TEST_F(PlayerStackTest, ConcurrentReceiversAndOneUnitReceiversNeverCostMoreThanTheyTake) {
  Build();
  stack->GiveCurrency(*wood, 25);
  stack->m_NbCurrencyGivenMax = 2;
  eng::Object& a = world.CreateObject("A");
  FakeNeed& first = a.AddComponent<FakeNeed>();
  first.m_Wants = {{wood, 40}};
  eng::Object& b = world.CreateObject("B");
  FakeNeed& second = b.AddComponent<FakeNeed>();
  second.m_Wants = {{wood, 40}};
  stack->GiveCurrency(first);
  stack->GiveCurrency(second);
  RunSeconds(1.5f);
  EXPECT_EQ(stack->GetCurrencyCount(*wood), 0);
  EXPECT_EQ(first.m_Credited + second.m_Credited, 25);

  stack->GiveCurrency(*wood, 40);
  stack->m_NbCurrencyGivenMax = 10;
  eng::Object& z = world.CreateObject("Zone");
  FakeNeed& zone = z.AddComponent<FakeNeed>();
  zone.m_OneUnitPerCall = true;
  zone.m_Wants = {{wood, 30}};  // thirty free places: a first chunk of 3 places only one unit
  stack->GiveCurrency(zone);
  RunSeconds(2.5f);
  EXPECT_EQ(zone.m_Received.front(), 3);
  EXPECT_EQ(zone.m_Credited, 30);
  EXPECT_EQ(stack->GetCurrencyCount(*wood), 10);
}

// Collecting from a provider: a unit every 0.05 s, flying to the player, until the provider is
// empty or the bag is full (then the bag-full text plays and collecting ends).
TEST_F(PlayerStackTest, CollectsFromAProviderUntilItIsEmptyOrTheBagIsFull) {
  Build();
  stack->SetMaxCapacity(5);
  eng::Object& machine = world.CreateObject("Machine");
  FakeProvider& provider = machine.AddComponent<FakeProvider>();
  provider.m_Kind = wood;
  provider.m_Count = 3;
  stack->CollectCurrency(provider);
  stack->CollectCurrency(provider);
  RunSeconds(0.5f);
  EXPECT_EQ(provider.m_Picked, 3);
  EXPECT_EQ(stack->GetCurrencyCount(*wood), 3);
  EXPECT_FALSE(stack->IsCollectingFrom(provider));
  EXPECT_EQ(stack->GetBagFullEffectCount(), 0);

  provider.m_Count = 10;
  stack->CollectCurrency(provider);
  RunSeconds(0.5f);
  EXPECT_EQ(stack->GetCurrencyCount(*wood), 5);
  EXPECT_EQ(provider.m_Count, 8);
  EXPECT_FALSE(stack->IsCollectingFrom(provider));
  EXPECT_EQ(stack->GetBagFullEffectCount(), 1);

  stack->SetMaxCapacity(100);
  stack->CollectCurrency(provider);
  RunSeconds(0.12f);
  stack->StopCollectCurrency(provider);
  const int picked = provider.m_Picked;
  RunSeconds(0.3f);
  EXPECT_EQ(provider.m_Picked, picked);
  RunSeconds(0.5f);
  EXPECT_EQ(stack->GetCurrencyCount(*wood), picked);  // every unit picked has landed and counted
}

// The bag-full text: at most every 0.5 s, alternating between the two texts, under the stack.
TEST_F(PlayerStackTest, BagFullTextIsThrottledAndAlternates) {
  Build();
  auto texts = [&] {
    std::vector<std::string> names;
    for (auto& child : playerObject->Children())
      if (child->Name() != "PlayerUI" && !child->IsDestroyPending()) names.push_back(child->Name());
    return names;
  };
  stack->PlayBagFullEffect();
  RunSeconds(0.3f);
  stack->PlayBagFullEffect();
  RunSeconds(0.3f);
  stack->PlayBagFullEffect();
  RunSeconds(0.6f);
  stack->PlayBagFullEffect();
  EXPECT_EQ(stack->GetBagFullEffectCount(), 3);
  EXPECT_EQ(texts(), (std::vector<std::string>{"BagFullText", "SellResourceText", "BagFullText"}));
}

}  // namespace
}  // namespace game
