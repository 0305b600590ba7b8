#include "game/player/BagManager.h"

#include "game/player/Player.h"
#include "tests/game/player/PlayerStackTestSupport.h"

namespace game {
namespace {

// The desk's sell tab over a real stack and player: wood (price 2) and gold (price 5) can be sold,
// fish and diamonds cannot.
class BagManagerTest : public testing_support::PlayerStackTest {
 protected:
  void SetUp() override {
    Build();
    player = &playerObject->AddComponent<Player>();
    player->m_Stack.Reset(stack);
    player->m_MoneyData = money;
    bag = &world.CreateObject("BagManager").AddComponent<BagManager>();
    bag->m_MoneyData = money;
  }
  void Carry(int _Wood, int _Gold) {
    for (const CurrencyData* k : {wood, gold}) stack->SpendCurrency(*k, stack->GetCurrencyCount(*k));
    stack->GiveCurrency(*wood, _Wood);
    stack->GiveCurrency(*gold, _Gold);
  }

  Player* player = nullptr;
  BagManager* bag = nullptr;
};

TEST_F(BagManagerTest, OffersThePlanetsSellableKindsInOrder) {
  EXPECT_EQ(bag->GetCurrencies(), (std::vector<const CurrencyData*>{wood, gold}));
  EXPECT_TRUE(bag->IsEmpty());
  int refreshed = 0;
  bag->onShopRefreshed.Connect([&] { ++refreshed; });
  stack->GiveCurrency(*gold, 3);
  EXPECT_EQ(refreshed, 1);
  EXPECT_FALSE(bag->IsEmpty());
  EXPECT_EQ(bag->GetLines()[1].m_Count, 3);
  EXPECT_EQ(bag->GetLines()[1].m_MoneyAmount, 5);
  EXPECT_FALSE(bag->GetLines()[0].m_Enabled);
}

// The slider chooses between one unit (0) and everything (1), rounded half to even; with nothing
// carried the line sells nothing.
TEST_F(BagManagerTest, TheSliderChoosesHowManyUnitsALineSells) {
  struct Row {
    int carried;
    float slider;
    int sell;
  };
  const std::vector<Row> rows = {{0, 0.5f, 0}, {1, 0, 1}, {10, 0, 1}, {10, 1, 10},
                                 {4, 0.5f, 2}, {6, 0.5f, 4}, {10, 0.25f, 3}, {10, 7.0f, 10}, {10, -1, 1}};
  for (const Row& row : rows) {
    Carry(row.carried, 0);
    bag->OnSliderChanged(0, row.slider);
    const BagManager::SellLine& line = bag->GetLines()[0];
    EXPECT_EQ(line.m_SellAmount, row.sell) << row.carried << " at " << row.slider;
    EXPECT_EQ(line.m_MoneyAmount, row.sell * 2) << row.carried << " at " << row.slider;
    EXPECT_EQ(line.m_Enabled, row.carried > 0);
  }
  bag->OnSliderChanged(5, 1);  // no such line: nothing happens
  bag->OnDeskViewOpened();
  EXPECT_EQ(bag->GetSliderValues(), (std::vector<float>{0, 0}));
  EXPECT_EQ(bag->GetLines()[0].m_SellAmount, 1);
}

// A line sells its amount, but never more than is carried now (a payment may have run since the
// line was drawn); "sell everything" sells every sellable kind at the price.
TEST_F(BagManagerTest, SellingPaysThePriceForWhatIsReallyCarried) {
  Carry(10, 2);
  bag->OnSliderChanged(0, 1);
  ASSERT_EQ(bag->GetLines()[0].m_SellAmount, 10);
  stack->SpendCurrency(*wood, 7);  // a payment running next to the desk
  bag->OnSellButton(0, glm::vec3(0));
  EXPECT_EQ(stack->GetCurrencyCount(*wood), 0);
  EXPECT_EQ(stack->GetCurrencyCount(*money), 50 + 3 * 2);

  Carry(5, 2);
  stack->GiveCurrency(*fish, 4);
  bag->OnSellEverythingButton(glm::vec3(0));
  EXPECT_EQ(stack->GetCurrencyCount(*wood), 0);
  EXPECT_EQ(stack->GetCurrencyCount(*gold), 0);
  EXPECT_EQ(stack->GetCurrencyCount(*fish), 4);
  EXPECT_EQ(stack->GetCurrencyCount(*money), 56 + 5 * 2 + 2 * 5);
  EXPECT_TRUE(bag->IsEmpty());
}

// The rewarded sale pays three times the price; it is offered from m_MinRvSellAmount on, and a
// ticket pays for it.
TEST_F(BagManagerTest, TheRewardedSalePaysThreeTimesAndIsOfferedFromItsMinimum) {
  Carry(5, 2);  // worth 20, 60 at three times
  struct Row {
    int minimum;
    bool offered;
  };
  for (const Row& row : {Row{0, true}, Row{60, true}, Row{61, false}}) {
    bag->m_MinRvSellAmount = row.minimum;
    EXPECT_EQ(bag->CanUseRvSell(), row.offered) << row.minimum;
  }
  EXPECT_EQ(bag->GetSellValue(3), 60);

  ASSERT_TRUE(bag->HasRVTicket());  // a new player holds the hard-currency default of tickets
  const int tickets = stack->GetCurrencyCount(*ticket);
  bag->OnRVSellEverythingButton(glm::vec3(0));
  EXPECT_EQ(stack->GetCurrencyCount(*ticket), tickets - 1);
  EXPECT_EQ(stack->GetCurrencyCount(*money), 50 + 60);
  EXPECT_TRUE(bag->IsEmpty());

  // Without a ticket or an advert nothing is sold.
  stack->SpendCurrency(*ticket, tickets);
  Carry(5, 2);
  Frame();  // a second tap in the same frame would be the same request
  bag->OnRVSellEverythingButton(glm::vec3(0));
  EXPECT_EQ(stack->GetCurrencyCount(*wood), 5);
  EXPECT_EQ(stack->GetCurrencyCount(*money), 110);
}

// The manager and the astronaut may be created in either order; the tab follows the stack.
class BagManagerOrderTest : public testing_support::PlayerStackTest {};
TEST_F(BagManagerOrderTest, FollowsAStackCreatedAfterIt) {
  BagManager& bag = world.CreateObject("BagManager").AddComponent<BagManager>();
  Build(false);
  EXPECT_TRUE(bag.GetCurrencies().empty());
  stack->LoadStack();
  EXPECT_EQ(bag.GetCurrencies(), (std::vector<const CurrencyData*>{wood, gold}));
  stack->GiveCurrency(*wood, 4);
  EXPECT_EQ(bag.GetLines()[0].m_Count, 4);
}

}  // namespace
}  // namespace game
