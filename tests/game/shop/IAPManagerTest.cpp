// The shop on the shipped planet: filling, buying, exactly-once grants, restores, pop-ups and the
// subscription's upkeep.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/ui/Label.h"
#include "game/framework/FSMManager.h"
#include "game/framework/WaitingView.h"
#include "game/missions/ui/ProgressionView.h"
#include "game/services/Services.h"
#include "game/shop/IAPData_Single.h"
#include "game/shop/IAPData_Subscription.h"
#include "game/shop/ui/IAPPopUpView.h"
#include "game/shop/ui/ShopPack_Single.h"
#include "game/shop/ui/ShopView.h"
#include "tests/game/shop/ShopTestSupport.h"

namespace game {
namespace {

using eng::device::TimeSpan;
using services::PurchaseDecision;
using services::StoreProduct;

bool Logged(const eng::LogCapture& _Log, std::string_view _Text) {
  for (const auto& line : _Log.Lines())
    if (line.text.find(_Text) != std::string::npos) return true;
  return false;
}

class IAPManagerTest : public testing_support::ShopGameTest {
 protected:
  // Gives the id of the pack on the card in a slot, or an empty string when the index is past the
  // end, the slot has no card or the card has no pack. A wrong layout then fails the comparison
  // instead of crashing the test.
  std::string SlotPack(const std::vector<eng::Ref<ShopPack_Single>>& _Slots, std::size_t _Index) {
    const ShopPack_Single* card = _Index < _Slots.size() ? _Slots[_Index].Get() : nullptr;
    return card && card->GetIAPData() ? card->GetIAPData()->Id() : "";
  }
  // Reads the whole event file from disk while the game is still running, so an event has to be
  // written out by then to be found. A missing file reads as empty text.
  std::string Analytics() {
    std::ifstream in(dir / "analytics.jsonl");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

TEST_F(IAPManagerTest, FillsTheShopWithPricesAndTheTwentyPercentPromotion) {
  StartShop();
  ShopView* view = ShopView::Instance();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(SlotPack(view->m_MoneyPacks, 1), "money_2");
  const ShopPack_Single* card = view->m_MoneyPacks[1].Get();
  EXPECT_TRUE(card->IsPromoShown());
  // The price before the discount: 3.99 / 0.80 = 4.9875, rounded to 4.99 and shown without the
  // currency sign.
  EXPECT_EQ(card->m_PromoPrice->GetText(), "4.99");  // $3.99 at 20 %
  EXPECT_EQ(card->m_PriceText->GetText(), "$3.99");
  EXPECT_FALSE(view->m_MoneyPacks[0]->IsPromoShown());
  EXPECT_EQ(shop->GetPromoPrice(Pack("money_1")), "");
  EXPECT_EQ(shop->GetLevelStarterPack(), &Pack("starter_1"));
}

TEST_F(IAPManagerTest, AnApprovedPurchaseIsGrantedOnceAndOnStorageAtOnce) {
  StartShop();
  const int before = Money();
  Buy("money_2");
  EXPECT_EQ(Money(), before + 1800);
  EXPECT_FALSE(shop->IsPurchaseInProgress());
  EXPECT_FALSE(WaitingView::Instance()->IsVisible());
  // Read from storage, not from the live save. The empty unfinished list below means the store
  // holds nothing to deliver again, so the money must already be stored.
  EXPECT_EQ(StoredPlayerValue("Money"), before + 1800);
  EXPECT_TRUE(Store().Unfinished().empty());
  EXPECT_NE(Analytics().find("IAP:Bought:Money2:Shop"), std::string::npos);
}

TEST_F(IAPManagerTest, DeclinedAndFailedPaymentsGrantNothing) {
  StartShop();
  const int before = Money();
  for (PurchaseDecision decision : {PurchaseDecision::Decline, PurchaseDecision::Fail}) {
    confirmer->QueueDecision(decision);
    // A fresh capture per decision, so the message must come from this payment and not from the
    // one before.
    eng::LogCapture log;
    Buy("money_1");
    EXPECT_EQ(Money(), before);
    EXPECT_FALSE(shop->IsPurchaseInProgress());
    EXPECT_FALSE(WaitingView::Instance()->IsVisible());
    EXPECT_TRUE(Logged(log, "while trying to by product with bundle id : outpost.money1"));
  }
  EXPECT_TRUE(Store().History().empty());
}

TEST_F(IAPManagerTest, SuccessesAreResolvedByTheProductTheyName) {
  StartShop();
  const int money = Money(), tickets = Tickets();
  struct Case {
    std::string sku, transaction;
    int money, tickets;
    const char* log;
  };
  eng::LogCapture log;
  // A success for another product than the one in progress grants the product's pack.
  confirmer->SetHolding(true);
  shop->TryToBuy(Pack("money_1"));
  Frames(3);
  // Money and tickets are totals since the start, not gains per row: the first row grants 5
  // tickets, the second repeats transaction T-a and the third names an unknown product, so the
  // total stays at 5. One log serves all rows, which is why each looks for a different message.
  for (const Case& c : {Case{"outpost.tickets1", "T-a", 0, 5, "while money_1 is in progress"},
                        Case{"outpost.tickets1", "T-a", 0, 5, "was already granted"},
                        Case{"outpost.unknown", "T-b", 0, 5, "unknown product outpost.unknown"}}) {
    shop->OnPurchaseSuccessForProduct(StoreProduct{c.sku, services::ProductType::CONSUMABLE, "", false, {}, {}, c.transaction});
    EXPECT_EQ(Money(), money + c.money) << c.sku;
    EXPECT_EQ(Tickets(), tickets + c.tickets) << c.sku;
    EXPECT_TRUE(Logged(log, c.log)) << c.log;
  }
  EXPECT_TRUE(shop->IsPurchaseInProgress());  // money_1 still waits for its own answer
  confirmer->Decide(PurchaseDecision::Approve);
  Frames(3);
  EXPECT_EQ(Money(), money + 500);
  EXPECT_FALSE(shop->IsPurchaseInProgress());
}

TEST_F(IAPManagerTest, NoAdsSwapsTheTicketAndMoneySlotsAndIsNotGrantedTwice) {
  StartShop();
  ShopView* view = ShopView::Instance();
  EXPECT_EQ(SlotPack(view->m_RVTicketsPacks, 2), "tickets_3");
  EXPECT_EQ(SlotPack(view->m_MoneyPacks, 3), "money_4");
  Buy("noads");
  EXPECT_TRUE(shop->IsNoAdsBought());
  EXPECT_EQ(SlotPack(view->m_RVTicketsPacks, 2), "tickets_3_noads");
  EXPECT_EQ(SlotPack(view->m_MoneyPacks, 3), "money_4_noads");
  EXPECT_EQ(SlotPack(view->m_MoneyPacks, 4), "money_5_noads");
  EXPECT_FALSE(view->m_NoAdsPack->GetObject().ActiveSelf());
  EXPECT_EQ(StoredPlayerValue("IAP_outpost.noads_Bought"), true);
  // A restore of what is saved changes nothing; a second success of the one-off grants nothing.
  const int money = Money();
  eng::LogCapture log;
  shop->RestorePurchases();
  Frames(3);
  // T-x is a transaction not seen before, so the refusal must rest on the one-off being owned, not
  // on a repeated transaction id.
  shop->OnPurchaseSuccessForProduct(StoreProduct{"outpost.noads", services::ProductType::NON_CONSUMABLE, "", true, {}, {}, "T-x"});
  EXPECT_TRUE(Logged(log, "already taken"));
  EXPECT_EQ(Money(), money);
}

TEST_F(IAPManagerTest, AnUnfinishedPurchaseIsDeliveredAgainAndGrantedOnce) {
  StartShop();
  const int before = Money();
  Buy("money_1");
  ASSERT_EQ(Money(), before + 500);
  const std::string transaction = Store().History().back().id;
  // As if the game had stopped before finishing: the store still holds the purchase.
  services::LocalStore again(world, storeProducts, dir / "store.json", nullptr);
  // The second store reads the same file, so an empty list shows that the finished state was
  // saved, not just held in memory.
  EXPECT_TRUE(again.Unfinished().empty());
  // Carries the id of the purchase already granted; that id is what marks it as a repeat, since a
  // consumable may be bought again under a new one.
  shop->OnPurchaseSuccessForProduct(StoreProduct{"outpost.money1", services::ProductType::CONSUMABLE, "", false, {}, {}, transaction});
  EXPECT_EQ(Money(), before + 500);
}

TEST_F(IAPManagerTest, TheStarterPopUpShowsAtMostFiveTimesTwentyHoursApart) {
  StartShop();
  IAPPopUpView* popUp = IAPPopUpView::Instance();
  int shown = 0;
  // Each round asks twice: first when the wait is over, then shortly after, which must show
  // nothing. Advancing 21 hours clears the 20-hour gap, so of the eight rounds five show the
  // pop-up and the other three are stopped by the limit.
  for (int attempt = 0; attempt < 8; ++attempt) {
    shop->SetPendingStarterPackPopUp("CloseBag");
    Frames(150);
    if (popUp->IsVisible()) ++shown;
    popUp->ClosePopUp();
    Frames(30);
    shop->SetPendingStarterPackPopUp("CloseBag");  // within 20 hours: ignored
    Frames(150);
    EXPECT_FALSE(popUp->IsVisible());
    Advance(TimeSpan::FromHours(21));
  }
  EXPECT_EQ(shown, 5);
  EXPECT_EQ(save->GetNbPopUpDisplayedNb("StarterPack"), 5);
  // Going from WAITING_TO_LAUNCH to LAUNCH clears the count, so the limit of five starts afresh.
  FSMManager::onGamePhaseChanged.Emit(GamePhase::WAITING_TO_LAUNCH, GamePhase::LAUNCH);
  EXPECT_EQ(save->GetNbPopUpDisplayedNb("StarterPack"), 0);
  EXPECT_NE(Analytics().find("IAP:PopupPrompt:StarterPack1:CloseBag"), std::string::npos);
}

TEST_F(IAPManagerTest, NoStarterPackOnThePlanetAfterTheLastStarterPack) {
  StartShop();
  save->SaveToPlayerCache("Level", std::int32_t{4});
  // The level is written straight to the cache; the phase change to LOADING makes the shop choose
  // its packs again for it.
  FSMManager::onGamePhaseChanged.Emit(GamePhase::INITIALIZE, GamePhase::LOADING);
  Frames(3);
  EXPECT_EQ(shop->GetLevelStarterPack(), nullptr);
  EXPECT_NE(shop->GetLevelNoAdsPack(), nullptr);
  shop->SetPendingStarterPackPopUp("UnlockBubble");
  EXPECT_FALSE(shop->HasPendingStarterPackPopUp());
}

TEST_F(IAPManagerTest, SubscriptionUpkeepGrantsWholeDaysOnce) {
  StartShop();
  Buy("vip");
  ASSERT_TRUE(shop->IsSubscribed());
  EXPECT_TRUE(shop->IsNoAdsBought());
  EXPECT_TRUE(player->IsHoverboard());
  struct Case {
    const char* what;
    double hoursAhead;
    const char* savedText;  // nullptr: keep the saved grant time
    int tickets;
  };
  // The rows run in order on one save. Buying vip set the grant time; 72.5 hours later three whole
  // days are due at 2 tickets each, 6 in all. Five more hours make at most 5.5 since the last full
  // day, so nothing is due. A clock set back, an unreadable time and a future time grant nothing.
  for (const Case& c : {Case{"three days ahead", 72.5, nullptr, 6}, Case{"the same day", 5, nullptr, 0},
                        Case{"clock set back", -200, nullptr, 0}, Case{"unparsable date", 0, "not a date", 0},
                        Case{"future date", 0, "2099-01-01T00:00:00.0000000Z", 0}}) {
    if (c.savedText) save->SaveToPlayerCache("IAP_Sub_LastDateTime", std::string(c.savedText));
    const eng::device::DateTime lastGrant = save->GetLastTimeSubRewardGranted();
    Advance(TimeSpan::FromHours(c.hoursAhead));
    const int before = Tickets();
    FSMManager::onGamePhaseChanged.Emit(GamePhase::INITIALIZE, GamePhase::LOADING);
    Frames(3);
    EXPECT_EQ(Tickets() - before, c.tickets) << c.what;
    EXPECT_TRUE(shop->IsNoAdsBought()) << c.what;
    if (c.tickets > 0) {
      EXPECT_GT(save->GetLastTimeSubRewardGranted(), lastGrant) << c.what;
    }
    // Holds after the bad rows too: a grant time left in the future would hold back the daily
    // tickets until the clock caught up with it.
    EXPECT_LE(save->GetLastTimeSubRewardGranted(), clock->Now()) << c.what;
  }
}

TEST_F(IAPManagerTest, ThePopUpSellsTheCardItShows) {
  StartShop();
  IAPPopUpView* popUp = IAPPopUpView::Instance();
  popUp->DisplayNoAdsPopUp();
  EXPECT_EQ(popUp->m_BuyPriceText->GetText(), "$2.99");
  popUp->DisplayStarterPackPopUp();
  EXPECT_EQ(popUp->m_BuyPriceText->GetText(), "$3.99");
  // The subscription card buys through its options only.
  popUp->DisplayVIPPopUp();
  popUp->OnBoughtButtonClick();
  EXPECT_FALSE(shop->IsPurchaseInProgress());
  popUp->DisplayStarterPackPopUp();
  // The source named here is the one that ends up in the purchase event checked at the end.
  shop->SetPendingStarterPackPopUp("RVChest");
  Frames(150);
  popUp->OnBoughtButtonClick();
  Frames(4);
  EXPECT_TRUE(Pack("starter_1").IsIAPTaken());
  EXPECT_FALSE(popUp->IsVisible());
  EXPECT_NE(Analytics().find("IAP:Bought:StarterPack1:RVChest"), std::string::npos);
}

TEST_F(IAPManagerTest, TicketsPayForRewardedOffersThroughTheShop) {
  StartShop();
  EXPECT_FALSE(shop->HasRVTicket());
  // With no ticket the call returns false; on success it also spends one, so the pack of 5 leaves
  // 4.
  EXPECT_FALSE(shop->UsedRVTicket());
  Buy("tickets_1");
  EXPECT_TRUE(shop->HasRVTicket());
  EXPECT_TRUE(shop->UsedRVTicket());
  EXPECT_EQ(Tickets(), 4);
}

TEST_F(IAPManagerTest, TheShopWaitsForTheTutorialBeforeShowingItsButtons) {
  StartShop(false);
  EXPECT_FALSE(ProgressionView::Instance()->m_ShopButton->GetObject().ActiveSelf());
  shop->SetPendingStarterPackPopUp("TutoDone");
  // The request is dropped, not kept for later, while the tutorial is unfinished.
  EXPECT_FALSE(shop->HasPendingStarterPackPopUp());
}

}  // namespace
}  // namespace game
