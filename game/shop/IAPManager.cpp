/*
 * Runs the in-app shop: picks the packs on offer for a level, shows them with store prices, buys
 * and restores them, and grants their rewards. Each level load makes the shop inactive and asks
 * the store for products; only when no product is missing does m_Initialized turn true and the
 * views get filled. A purchase goes to the store, whose success signal leads to BoughtPack, a
 * storage write and the end of the transaction. The save and m_BoughtSubscription decide which
 * offers stay visible, while routines time the pop-ups and ticks drive the daily reward.
 */
#include "game/shop/IAPManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/DataLibrary.h"
#include "engine/data/Fields.h"
#include "engine/device/Device.h"
#include "engine/ui/Button.h"
#include "game/ads/AdManager.h"
#include "game/bonus/IAPBonus.h"
#include "game/bonus/RVRewardView.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/framework/DVR.h"
#include "game/framework/FSMManager.h"
#include "game/framework/GameManager.h"
#include "game/framework/ShopPrompt.h"
#include "game/framework/WaitingView.h"
#include "game/framework/feedback/notifications/NotificationsManager.h"
#include "game/framework/feedback/tracking/TrackerManager.h"
#include "game/missions/ui/ProgressionView.h"
#include "game/player/Player.h"
#include "game/player/PlayerStack.h"
#include "game/save/SaveManager.h"
#include "game/services/Services.h"
#include "game/shop/IAPData_Bonus.h"
#include "game/shop/IAPData_Single.h"
#include "game/shop/IAPData_Subscription.h"
#include "game/shop/daily/DailyRewardData.h"
#include "game/shop/rewards/ShopReward.h"
#include "game/shop/ui/IAPPopUpView.h"
#include "game/shop/ui/ShopView.h"
#include "game/world/level/Level.h"

namespace game {

using eng::device::DateTime;
using eng::device::Device;
using eng::device::TimeSpan;
using services::ProductType;
using services::StoreProduct;

ENG_COMPONENT(IAPManager);

namespace {
constexpr const char* c_Tag = "[IAPManager] ";

SaveManager* Save() { return SaveManager::Instance(); }
}  // namespace

void IAPManager::BindFields(eng::Fields<IAPManager>& f) {
  f("m_RVTicket", &IAPManager::m_RVTicket);
  f("m_NoAdsPacks", &IAPManager::m_NoAdsPacks);
  f("m_StarterPacks", &IAPManager::m_StarterPacks);
  f("m_RVTicketsPacks", &IAPManager::m_RVTicketsPacks);
  f("m_MoneyPacks", &IAPManager::m_MoneyPacks);
  f("m_RVTicketsPackNoAds", &IAPManager::m_RVTicketsPackNoAds);
  f("m_MoneyPacksNoAds", &IAPManager::m_MoneyPacksNoAds);
  f("m_BonusPacks", &IAPManager::m_BonusPacks);
  f("m_DailyRewardData", &IAPManager::m_DailyRewardData);
  f("m_SubscribePackData", &IAPManager::m_SubscribePackData);
  f("m_TimeBeforeEnablingShop", &IAPManager::m_TimeBeforeEnablingShop).Range(0, 600);
  f("m_DelayToShowStarterPackPopUp", &IAPManager::m_DelayToShowStarterPackPopUp).Range(0, 600);
  f("m_PrivacyPolicyUrl", &IAPManager::m_PrivacyPolicyUrl);
  f("m_TermsOfUseUrl", &IAPManager::m_TermsOfUseUrl);
}

// --- creation -------------------------------------------------------------------------------

void IAPManager::OnCreate() {
  // The store's signals are connected before OnLevelLoading starts it, so an answer sent while
  // Initialize still runs is heard. m_Connections holds the connections until OnTeardown clears
  // it.
  SingletonMB<IAPManager>::OnCreate();
  CheckData();
  if (services::Store* store = GetStore()) {
    m_Connections.emplace_back(store->onInitializeFailed.Connect(*this, [this] { OnInitializationFailed(); }));
    m_Connections.emplace_back(store->onProductsRetrieved.Connect(
        *this, [this](const std::vector<StoreProduct>& _Products) { OnProductsRetrieved(_Products); }));
    m_Connections.emplace_back(
        store->onPurchaseInitiated.Connect(*this, [this](const StoreProduct& _P) { OnPurchaseInitiatedForProduct(_P); }));
    m_Connections.emplace_back(
        store->onPurchaseSuccess.Connect(*this, [this](const StoreProduct& _P) { OnPurchaseSuccessForProduct(_P); }));
    m_Connections.emplace_back(store->onPurchaseFailed.Connect(
        *this, [this](const services::StoreError& _E, const StoreProduct& _P) { OnPurchaseFailedWithError(_E, _P); }));
    m_Connections.emplace_back(
        store->onPurchaseFinished.Connect(*this, [this](const StoreProduct& _P) { OnPurchaseFinishedForProduct(_P); }));
    m_Connections.emplace_back(store->onPurchasesRestored.Connect(
        *this, [this](const std::vector<StoreProduct>& _Products) { OnPurchasesRestored(_Products); }));
  }
  m_Connections.emplace_back(FSMManager::onGamePhaseChanged.Connect(
      *this, [this](GamePhase _Old, GamePhase _New) { OnGamePhaseChanged(_Old, _New); }));
  m_Connections.emplace_back(
      ShopPrompt::OnStarterPackPrompt().Connect(*this, [this](const std::string& _Trigger) { SetPendingStarterPackPopUp(_Trigger); }));
  if (GameManager* game = GameManager::Instance())
    m_Connections.emplace_back(game->onTutoDone.Connect(*this, [this] {
      StopRoutine(m_TutoDoneRoutine);
      m_TutoDoneRoutine = StartRoutine(TutoDoneRoutine(this));
    }));
  RegisterWithNotifications();
}

// The notifications manager outlives the scene and may be made after this manager: tried again
// when play begins, once.
void IAPManager::RegisterWithNotifications() {
  if (m_RegisteredWithNotifications) return;
  if (NotificationsManager* notifications = NotificationsManager::Instance()) {
    notifications->RegisterDailyRewardSource(*this);
    m_RegisteredWithNotifications = true;
  }
}

void IAPManager::OnBegin() {
  RegisterWithNotifications();
  m_TopBar.Reset(ProgressionView::Instance());
  m_IAPPopUpView.Reset(IAPPopUpView::Instance());
  m_ShopView.Reset(ShopView::Instance());
  m_WaitingView.Reset(WaitingView::Instance());
  if (ProgressionView* bar = m_TopBar.Get()) {
    const auto connect = [this](eng::ui::Button* _Button, std::function<void()> _Action) {
      if (_Button) m_Connections.emplace_back(_Button->OnClick().Connect(*this, std::move(_Action)));
    };
    connect(bar->m_ShopButton.Get(), [this] { OpenShop(); });
    connect(bar->m_RVTicketShopButton.Get(), [this] { OpenShop(); });
    connect(bar->m_NoAdsButton.Get(), [this] {
      if (IAPPopUpView* popUp = m_IAPPopUpView.Get()) popUp->DisplayNoAdsPopUp();
    });
    connect(bar->m_StarterPackButton.Get(), [this] {
      if (IAPPopUpView* popUp = m_IAPPopUpView.Get()) popUp->DisplayStarterPackPopUp();
    });
    if (eng::Object* vip = bar->m_VIPPackContainer.Get())
      connect(vip->GetComponentInChildren<eng::ui::Button>(true), [this] {
        if (IAPPopUpView* popUp = m_IAPPopUpView.Get()) popUp->DisplayVIPPopUp();
      });
  }
  // A scene started past loading (tests, tools) has no loading phase to wait for.
  const FSMManager* fsm = FSMManager::Instance();
  // This also repeats the loading steps when the LOADING signal came before the views were looked
  // up above.
  if (!fsm || fsm->CurrentPhase >= GamePhase::LOADING) OnLevelLoading();
}

void IAPManager::OnTeardown() { m_Connections.clear(); }

services::Store* IAPManager::GetStore() const {
  services::Services* services = services::Services::Current();
  return services ? &services->Shop() : nullptr;
}

// Collects the problems in m_DataProblems instead of stopping at the first. One entry keeps the
// shop inactive: OnLevelLoading returns before it asks the store for products, OnProductsRetrieved
// returns before it sets m_Initialized, and OpenShop does not start the store. The subscription
// needs no m_BundleID, because its product ids sit in its options.
void IAPManager::CheckData() {
  m_DataProblems.clear();
  const std::string at = "IAPManager";
  const auto need = [&](bool _Ok, const std::string& _Field, const std::string& _What) {
    if (!_Ok) m_DataProblems.push_back(at + "/" + _Field + ": " + _What);
  };
  need(!m_NoAdsPacks.empty(), "m_NoAdsPacks", "expected at least one pack");
  need(!m_RVTicketsPacks.empty(), "m_RVTicketsPacks", "expected at least one pack");
  need(!m_MoneyPacks.empty(), "m_MoneyPacks", "expected at least one pack");
  need(m_MoneyPacksNoAds.size() >= 2, "m_MoneyPacksNoAds", "expected at least two packs");
  need(m_RVTicketsPackNoAds != nullptr, "m_RVTicketsPackNoAds", "expected a pack");
  need(m_SubscribePackData != nullptr, "m_SubscribePackData", "expected the subscription pack");
  need(m_RVTicket != nullptr, "m_RVTicket", "expected the ticket currency kind");
  if (m_SubscribePackData)
    need(!m_SubscribePackData->m_SubData.empty(), "m_SubscribePackData", "the subscription " + m_SubscribePackData->Id() + " has no options");
  const auto lists = {&m_NoAdsPacks, &m_StarterPacks, &m_RVTicketsPacks, &m_MoneyPacks, &m_MoneyPacksNoAds};
  for (const auto* list : lists)
    for (const IAPData_Single* pack : *list) need(pack != nullptr, "packs", "a list holds an empty entry");
  for (const IAPData* pack : AllPacks())
    if (pack && pack != m_SubscribePackData) need(!pack->m_BundleID.empty(), pack->Id() + "/m_BundleID", "expected a product id");
  for (const std::string& problem : m_DataProblems) eng::Log::Error(c_Tag + problem + "; the shop stays inactive");
}

// --- planet loading --------------------------------------------------------------------------

void IAPManager::OnGamePhaseChanged(GamePhase, GamePhase _New) {
  if (_New == GamePhase::LOADING) OnLevelLoading();
  if (_New == GamePhase::LAUNCH)
    if (SaveManager* save = Save()) {
      save->ResetNbPopUpDisplayedNb(c_NoAdsPopUp);
      save->ResetNbPopUpDisplayedNb(c_StarterPackPopUp);
    }
}

// Starts the shop over for the current level. The views are made inactive before the tests for
// data problems and for a store, so an early return leaves a shop that shows its packs but sells
// nothing.
void IAPManager::OnLevelLoading() {
  m_PendingPopUpTrigger = "None";
  SaveManager* save = Save();
  const int planet = save ? save->GetLevel() : 1;
  // Levels count from 1, the lists from 0. Starter packs run out: with 3 of them, level 4 gets
  // index 3 and no pack. No-ads packs repeat: with 3 of them, 3 % 3 = 0 brings the first one back.
  // A level below 1 is read as 1.
  const std::size_t index = static_cast<std::size_t>(std::max(1, planet) - 1);
  m_LevelStarterPack = index < m_StarterPacks.size() ? m_StarterPacks[index] : nullptr;
  m_LevelNoAdsPack = m_NoAdsPacks.empty() ? nullptr : m_NoAdsPacks[index % m_NoAdsPacks.size()];
  if (ProgressionView* bar = m_TopBar.Get(); bar && m_LevelStarterPack && m_LevelStarterPack->m_HasPopUpUI)
    bar->SetStarterPackPicture(m_LevelStarterPack->m_PopUpPackUI);
  m_HasRetriedShopInit = false;
  m_Initialized = false;
  ShowShopInactive();
  if (ShopView* shop = m_ShopView.Get(); shop && m_DailyRewardData) shop->InitDailyRewards(*m_DailyRewardData);
  // Cleared first, so that RefreshDailyReward sees a change and tells the top bar about a
  // claimable reward even if the flag was already true before this load.
  m_IsDailyRewardClaimable = false;
  RefreshDailyReward();
  if (!m_DataProblems.empty()) return;
  services::Store* store = GetStore();
  if (!store) {
    eng::Log::Warning(std::string(c_Tag) + "No store: the shop stays inactive");
    return;
  }
  if (store->Initialized()) {
    std::vector<StoreProduct> products;
    for (auto& [id, product] : store->GetProducts()) products.push_back(product);
    OnProductsRetrieved(products);
  } else {
    store->Initialize();
  }
}

// The ticket and money cards get the price 0 and no promo price as placeholders until
// PlaceRegularPacks writes the store's prices. The offer buttons in the top bar are hidden,
// because whether they apply is settled only in FillShop.
void IAPManager::ShowShopInactive() {
  if (ShopView* shop = m_ShopView.Get()) {
    for (std::size_t i = 0; i < m_RVTicketsPacks.size(); ++i)
      if (m_RVTicketsPacks[i]) shop->InitTicketsPack(*m_RVTicketsPacks[i], "0", static_cast<int>(i), "");
    for (std::size_t i = 0; i < m_MoneyPacks.size(); ++i)
      if (m_MoneyPacks[i]) shop->InitMoneyPack(*m_MoneyPacks[i], "0", static_cast<int>(i), "");
    shop->SetShopActive(false);
  }
  if (IAPPopUpView* popUp = m_IAPPopUpView.Get()) popUp->ChangeVIPButtonEnableState(false);
  if (ProgressionView* bar = m_TopBar.Get()) {
    bar->ChangeNoAdsButtonVisibleState(false);
    bar->ChangeStarterPackButtonVisibleState(false);
    bar->ChangeVIPPackButtonVisibleState(false);
    bar->ChangeShopButtonEnabledState(IsTutoDone());
  }
}

// --- products --------------------------------------------------------------------------------

void IAPManager::OnProductsRetrieved(const std::vector<StoreProduct>& _Products) {
  // The only method that sets m_Initialized to true. The product list is replaced, not merged, and
  // it is kept even when the checks below fail.
  m_StoreProducts.clear();
  for (const StoreProduct& product : _Products) m_StoreProducts[product.Sku] = product;
  if (!m_DataProblems.empty()) return;
  services::Store* store = GetStore();
  // Gathers catalogue products the store did not return, then pack products found in neither
  // place. If the catalogue holds a and b, the packs use b and c, and the store returned only a,
  // then b comes from the catalogue and c from the packs; the none_of test keeps b from being
  // added twice.
  std::vector<services::CatalogProduct> missing;
  if (store)
    for (const services::CatalogProduct& product : store->CatalogProducts())
      if (!m_StoreProducts.count(product.id)) missing.push_back(product);
  // Every pack's product must be in the store too, or its card could never be bought.
  for (const IAPData* pack : AllPacks()) {
    std::vector<std::string> ids;
    if (auto* sub = dynamic_cast<const IAPData_Subscription*>(pack))
      for (auto& option : sub->m_SubData) ids.push_back(option.m_BundleId);
    else ids.push_back(pack->m_BundleID);
    for (const std::string& id : ids)
      if (!m_StoreProducts.count(id) &&
          std::none_of(missing.begin(), missing.end(), [&](auto& m) { return m.id == id; }))
        missing.push_back({id, dynamic_cast<const IAPData_Subscription*>(pack) ? ProductType::SUBSCRIPTION : ProductType::CONSUMABLE});
  }
  // One missing product is enough to keep the shop inactive. The first failure since the level
  // load asks the store to add the missing ids, and the shop then waits for this method to be
  // called with a fuller list. A further failure in the same level asks for nothing more.
  if (!missing.empty()) {
    if (m_HasRetriedShopInit || !store) {
      eng::Log::Error(std::string(c_Tag) + "Already retried to fetch, shop init failed");
    } else {
      eng::Log::Warning(std::string(c_Tag) + "Missing " + std::to_string(missing.size()) + " products, try to fetch them again");
      m_HasRetriedShopInit = true;
      store->AddDynamicProductsToCatalog(missing);
    }
    eng::Log::Error(std::string(c_Tag) + "Shop init failed due to fetch issue");
    return;
  }
  m_Initialized = true;
  // The upkeep must come before FillShop because it can clear the saved subscription. Filled
  // first, the views would still hide the subscription and no-ads offers from a player whose
  // subscription has ended.
  if (m_SubscribePackData && m_SubscribePackData->IsIAPTaken()) GrantSubscriptionUpkeep();
  FillShop();
  for (IAPBonus* bonus : GetWorld().FindAll<IAPBonus>()) bonus->RefreshButton();
  onShopInitialized.Emit();
}

void IAPManager::OnInitializationFailed() { eng::Log::Error(std::string(c_Tag) + "Store initialization failed"); }

std::string IAPManager::GetPackPrice(const std::string& _BundleId) const {
  auto it = m_StoreProducts.find(_BundleId);
  if (it == m_StoreProducts.end()) {
    eng::Log::Error(std::string(c_Tag) + "Couldn't find product with id " + _BundleId);
    return "Error";
  }
  return it->second.PriceString;
}

// Works back from the reduced price to the full one: 3.99 with 20 percent off gives 3.99 / (1 -
// 0.2) = 4.9875, written as 4.99. A fraction of 1 would divide by zero, so it and other values
// outside the range give an empty text. The result is a bare number without a currency sign.
std::string IAPManager::CalcBasePrice(double _PromoPrice, double _Fraction) {
  if (_Fraction >= 1 || _Fraction < 0) return "";
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", _PromoPrice / (1 - _Fraction));
  return text;
}

// The store's price is the reduced one the player pays, and the higher one is computed from it.
// The text is empty unless the promo lies strictly between 0 and 100 percent and the store gave a
// numeric price.
std::string IAPManager::GetPromoPrice(const IAPData& _Pack) const {
  if (!_Pack.m_HasPromo || _Pack.m_Percent <= 0 || _Pack.m_Percent >= 100) return "";
  auto it = m_StoreProducts.find(_Pack.m_BundleID);
  if (it == m_StoreProducts.end() || !it->second.PriceValue) return "";
  return CalcBasePrice(*it->second.PriceValue, _Pack.m_Percent / 100.0);
}

bool IAPManager::IsTutoDone() const {
  SaveManager* save = Save();
  return save && save->IsTutoDone();
}

bool IAPManager::IsStarterPackAvailable() const {
  return m_Initialized && m_LevelStarterPack && !m_LevelStarterPack->IsIAPTaken();
}

bool IAPManager::IsNoAdsPackAvailable() const {
  SaveManager* save = Save();
  return m_Initialized && m_LevelNoAdsPack && !(save && save->PackHasBeenBought(c_NoAdPack)) && !IsSubscribed() &&
         !m_BoughtSubscription;
}

// Writes the ticket and money cards. For a player without ads some places, counted from 0, take
// other packs: ticket card 2 takes m_RVTicketsPackNoAds, money cards 3 and 4 take entries 0 and 1
// of m_MoneyPacksNoAds. A missing replacement leaves the ordinary pack in place.
void IAPManager::PlaceRegularPacks(bool _NoAdsVariants) {
  ShopView* shop = m_ShopView.Get();
  if (!shop) return;
  for (std::size_t i = 0; i < m_RVTicketsPacks.size(); ++i) {
    const IAPData_Single* pack = _NoAdsVariants && i == 2 && m_RVTicketsPackNoAds ? m_RVTicketsPackNoAds : m_RVTicketsPacks[i];
    if (pack) shop->InitTicketsPack(*pack, GetPackPrice(pack->m_BundleID), static_cast<int>(i), GetPromoPrice(*pack));
  }
  for (std::size_t i = 0; i < m_MoneyPacks.size(); ++i) {
    const IAPData_Single* pack = m_MoneyPacks[i];
    // The order of the tests matters: i is unsigned, so i - 3 may be computed only once i is known
    // to be 3 or 4. For a smaller i it would wrap to a huge number.
    if (_NoAdsVariants && (i == 3 || i == 4) && m_MoneyPacksNoAds.size() > i - 3) pack = m_MoneyPacksNoAds[i - 3];
    if (pack) shop->InitMoneyPack(*pack, GetPackPrice(pack->m_BundleID), static_cast<int>(i), GetPromoPrice(*pack));
  }
}

// Fills all offers with prices after a complete fetch. It needs m_Initialized to be set already,
// because IsNoAdsPackAvailable is false before that. After a purchase RefreshViews runs instead,
// which does not fill the starter, no-ads and subscription offers again.
void IAPManager::FillShop() {
  ShopView* shop = m_ShopView.Get();
  IAPPopUpView* popUp = m_IAPPopUpView.Get();
  ProgressionView* bar = m_TopBar.Get();
  const bool tuto = IsTutoDone();
  if (bar && tuto) bar->ChangeShopButtonEnabledState(true);
  const bool starter = m_LevelStarterPack && !m_LevelStarterPack->IsIAPTaken();
  if (starter) {
    const std::string price = GetPackPrice(m_LevelStarterPack->m_BundleID), promo = GetPromoPrice(*m_LevelStarterPack);
    if (shop) shop->InitStarterPack(*m_LevelStarterPack, price, promo);
    if (popUp) popUp->InitStarterPack(*m_LevelStarterPack, price, promo);
  } else if (shop) {
    shop->DisableStarterPack();
  }
  if (bar) bar->ChangeStarterPackButtonVisibleState(starter && tuto);
  const bool subscribed = IsSubscribed();
  if (IsNoAdsPackAvailable()) {
    const std::string price = GetPackPrice(m_LevelNoAdsPack->m_BundleID), promo = GetPromoPrice(*m_LevelNoAdsPack);
    if (shop) shop->InitNoAdsPack(*m_LevelNoAdsPack, price, promo);
    if (popUp) popUp->InitNoAdPack(*m_LevelNoAdsPack, price, promo);
    if (bar) bar->ChangeNoAdsButtonVisibleState(tuto);
  } else {
    if (shop) shop->DisableNoAdsPack();
    if (bar) bar->ChangeNoAdsButtonVisibleState(false);
  }
  if (subscribed) {
    if (shop) shop->DisableVIPPack();
  } else if (popUp && m_SubscribePackData) {
    std::vector<std::string> prices;
    for (std::size_t i = 0; i < m_SubscribePackData->m_SubData.size() && i < 3; ++i)
      prices.push_back(GetPackPrice(m_SubscribePackData->m_SubData[i].m_BundleId));
    popUp->InitVIPPack(*m_SubscribePackData, prices);
  }
  if (bar) bar->ChangeVIPPackButtonVisibleState(tuto && !subscribed && !starter);
  SaveManager* save = Save();
  PlaceRegularPacks(subscribed || (save && save->PackHasBeenBought(c_NoAdPack)));
  if (shop) {
    shop->SetShopActive(true);
    shop->RefreshRewards();
  }
  if (popUp) popUp->RefreshRewards();
}

// Brings the views in line with what is owned now. The availability tests read the save, so
// BoughtPack has to mark the pack as taken before it calls this.
void IAPManager::RefreshViews() {
  ShopView* shop = m_ShopView.Get();
  IAPPopUpView* popUp = m_IAPPopUpView.Get();
  ProgressionView* bar = m_TopBar.Get();
  const bool tuto = IsTutoDone();
  const bool starter = IsStarterPackAvailable();
  if (!starter && shop) shop->DisableStarterPack();
  if (bar) bar->ChangeStarterPackButtonVisibleState(starter && tuto);
  const bool noAds = IsNoAdsPackAvailable();
  if (!noAds && shop) shop->DisableNoAdsPack();
  if (bar) bar->ChangeNoAdsButtonVisibleState(noAds && tuto);
  SaveManager* save = Save();
  if (m_BoughtSubscription) {
    PlaceRegularPacks(true);
    if (bar) bar->ChangeVIPPackButtonVisibleState(false);
    // TryToBuySubscription leaves m_BuyFromPopUp false, so BoughtPack does not close the pop-up
    // after a subscription is bought; it is closed here instead.
    if (popUp && popUp->IsVisible()) popUp->Hide();
    if (shop) shop->DisableVIPPack();
  } else {
    if (save && save->PackHasBeenBought(c_NoAdPack)) PlaceRegularPacks(true);
    if (bar) bar->ChangeVIPPackButtonVisibleState(tuto && !starter && !IsSubscribed());
  }
  if (shop) {
    shop->SetShopActive(m_Initialized);
    shop->RefreshRewards();
  }
  if (popUp) popUp->RefreshRewards();
}

// --- purchases -------------------------------------------------------------------------------

void IAPManager::TryToBuy(const IAPData& _Pack) {
  // One purchase runs at a time. m_PackTryingToBuy stays set until the store reports success for
  // that pack or a failure, and requests in between are dropped.
  if (!m_Initialized || m_PackTryingToBuy) {
    eng::Log::Message(std::string(c_Tag) + "The shop cannot buy " + _Pack.Id() + (m_Initialized ? " while another purchase runs" : " before it is ready"));
    return;
  }
  services::Store* store = GetStore();
  if (!store) return;
  std::string product = _Pack.m_BundleID;
  // A subscription is sold through its options. This call takes the first one,
  // TryToBuySubscription a chosen one.
  if (auto* sub = dynamic_cast<const IAPData_Subscription*>(&_Pack)) {
    if (sub->m_SubData.empty()) return;
    product = sub->m_SubData.front().m_BundleId;
  }
  m_BuyFromPopUp = false;
  // Set before the store is called, so a result that arrives during the call finds the pack it
  // belongs to.
  m_PackTryingToBuy = &_Pack;
  store->PurchaseProduct(product, false);
}

void IAPManager::TryToBuyFromPopUp(const IAPData& _Pack) {
  if (!dynamic_cast<const IAPData_Single*>(&_Pack)) return;
  if (!m_Initialized || m_PackTryingToBuy) return;
  TryToBuy(_Pack);
  // Raised only if this purchase is still running: TryToBuy may have returned without a store, or
  // the result may have come in during the call and cleared the pack.
  if (m_PackTryingToBuy == &_Pack) m_BuyFromPopUp = true;
}

void IAPManager::TryToBuySubscription(int _Index) {
  if (!m_SubscribePackData || _Index < 0 || _Index >= static_cast<int>(m_SubscribePackData->m_SubData.size())) {
    eng::Log::Warning(std::string(c_Tag) + "No subscription option " + std::to_string(_Index));
    return;
  }
  if (!m_Initialized || m_PackTryingToBuy) return;
  services::Store* store = GetStore();
  if (!store) return;
  m_BuyFromPopUp = false;
  m_PackTryingToBuy = m_SubscribePackData;
  store->PurchaseProduct(m_SubscribePackData->m_SubData[static_cast<std::size_t>(_Index)].m_BundleId, false);
}

void IAPManager::OnPurchaseInitiatedForProduct(const StoreProduct&) {
  if (WaitingView* waiting = m_WaitingView.Get()) waiting->Show();
}

void IAPManager::OnPurchaseFinishedForProduct(const StoreProduct&) {
  if (WaitingView* waiting = m_WaitingView.Get()) waiting->Hide();
}

void IAPManager::OnPurchaseFailedWithError(const services::StoreError& _Error, const StoreProduct& _Product) {
  eng::Log::Message(std::string(c_Tag) + "Error : " + _Error.ErrorMessage + ", while trying to by product with bundle id : " + _Product.Sku);
  if (WaitingView* waiting = m_WaitingView.Get()) waiting->Hide();
  m_PackTryingToBuy = nullptr;
  m_BuyFromPopUp = false;
}

void IAPManager::OnPurchaseSuccessForProduct(const StoreProduct& _Product) {
  // Grants by the product the store reports, not by the pack that was asked for, because a success
  // can also belong to an earlier purchase delivered again. The order is to skip what was already
  // granted, grant, remember the transaction id, write to storage, and only then finish the
  // transaction.
  const IAPData* pack = FindPack(_Product.Sku);
  const IAPData* tried = m_PackTryingToBuy;
  // Suppose A is being bought from the pop-up and a success for B comes in. fromPopUp is false, so
  // BoughtPack treats B as a shop purchase. keptPopUpFlag is true and restores the flag
  // afterwards, and m_PackTryingToBuy still names A, whose own result is yet to come.
  const bool fromPopUp = m_BuyFromPopUp && tried == pack;
  // The purchase still running keeps its pop-up flag when another one's success comes in.
  const bool keptPopUpFlag = tried && tried != pack && m_BuyFromPopUp;
  if (tried && tried == pack) {
    m_PackTryingToBuy = nullptr;
  } else if (tried) {
    eng::Log::Warning(std::string(c_Tag) + "Purchase success for " + _Product.Sku + " while " + tried->Id() +
                      " is in progress: the product's own pack is granted");
  }
  services::Store* store = GetStore();
  const auto finish = [&] {
    if (store && !_Product.TransactionId.empty()) store->FinishTransaction(_Product.TransactionId);
  };
  const std::vector<std::string> granted = GrantedTransactions();
  if (!_Product.TransactionId.empty() &&
      std::find(granted.begin(), granted.end(), _Product.TransactionId) != granted.end()) {
    eng::Log::Message(std::string(c_Tag) + "Purchase " + _Product.TransactionId + " of " + _Product.Sku + " was already granted");
    return finish();
  }
  if (!pack) {
    eng::Log::Error(std::string(c_Tag) + "Purchase success for unknown product " + _Product.Sku + ": nothing is granted");
    return finish();
  }
  // The store's product type decides here: a one-off pack sold as a consumable may be bought
  // again, so only a non-consumable one is held back when it is already taken.
  const bool oneOff = _Product.Type == ProductType::NON_CONSUMABLE && dynamic_cast<const IAPData_Single*>(pack);
  if (oneOff && pack->IsIAPTaken()) {
    eng::Log::Message(std::string(c_Tag) + "The one-off pack " + pack->Id() + " is already taken: not granted again");
  } else {
    m_BuyFromPopUp = fromPopUp;
    BoughtPack(_Product.Sku, pack, false);
  }
  m_BuyFromPopUp = keptPopUpFlag;
  RememberTransaction(_Product.TransactionId);
  // On storage before the store forgets the purchase: a kill in between delivers it again, and
  // the saved transaction id then finishes it without a second grant.
  StoreNow();
  finish();
}

// Hands out a pack for a purchase or a restore. Both mark it as taken, refresh the views and tell
// the listeners. Only a purchase gives the full rewards, closes the pop-up it came from, is
// tracked and plays animations; a restore calls RestoreRewards, or grants one day for the
// subscription. The caller sets m_BuyFromPopUp beforehand and calls StoreNow afterwards, as the
// write requested here is only due soon.
void IAPManager::BoughtPack(const std::string& _BundleId, const IAPData* _Pack, bool _FromRestore) {
  if (!_Pack) {
    eng::Log::Error("Pack to bought is null");
    return;
  }
  SaveManager* save = Save();
  if (_Pack == m_SubscribePackData) {
    m_BoughtSubscription = true;
    // The count of days starts now, so the next upkeep does not pay for days before the purchase.
    if (save) save->SetLastTimeSubRewardGranted(Device::Current().Now());
  }
  _Pack->OnIAPTaken(_BundleId);
  if (_FromRestore) {
    if (_Pack == m_SubscribePackData) GrantSubscriptionDays(1);
    else _Pack->RestoreRewards();
  } else {
    _Pack->GiveRewards();
    if (m_BuyFromPopUp)
      if (IAPPopUpView* popUp = m_IAPPopUpView.Get()) popUp->Hide();
    if (TrackerManager* tracker = TrackerManager::Instance())
      tracker->SendIAPBoughtEvent(_Pack->m_IAPNameForTracker, m_BuyFromPopUp ? m_PendingPopUpTrigger : "Shop");
    StartRoutine(RewardFeedbackRoutine(this, _Pack->m_Rewards));
  }
  if (save) save->StoreCachedFilesSoon();
  RefreshViews();
  for (IAPBonus* bonus : GetWorld().FindAll<IAPBonus>()) bonus->OnPackBought(_Pack->Id());
  onPackBought.Emit(*_Pack);
}

// Takes the list by value, so the coroutine keeps its own copy while suspended; the reward objects
// must outlive it. Entries without an animation still take 0.2 seconds, so five rewards last one
// second.
eng::Routine IAPManager::RewardFeedbackRoutine(IAPManager*, std::vector<const ShopReward*> _Rewards) {
  for (const ShopReward* reward : _Rewards) {
    if (reward && reward->HasAnimation()) reward->PlayAnimation();
    co_await eng::WaitSeconds{0.2f};
  }
}

void IAPManager::StoreNow() {
  if (SaveManager* save = Save()) save->StoreCachedFilesNow();
}

// Reads the ids from a JSON array in the player cache. Without a save, file settings or an entry
// the list is empty. If an entry is not a text, the ids read before it are kept: an array of the
// text a and the number 5 gives just a.
std::vector<std::string> IAPManager::GrantedTransactions() const {
  std::vector<std::string> out;
  SaveManager* save = Save();
  if (!save || !save->PlayerFileSettings()) return out;
  const std::string text = save->LoadFromCache<std::string>(c_GrantedTransactionsKey, "", *save->PlayerFileSettings());
  if (text.empty()) return out;
  try {
    for (const auto& id : nlohmann::json::parse(text)) out.push_back(id.get<std::string>());
  } catch (const std::exception&) {
    eng::Log::Error(std::string(c_Tag) + "The saved " + c_GrantedTransactionsKey + " is unreadable; purchases the store delivers again are granted");
  }
  return out;
}

// Appends the id and keeps the newest ones: with a limit of 3, the list a, b, c plus d becomes b,
// c, d. An id pushed out is no longer recognised when the store delivers it again. This changes
// only the cache, so the caller has to store it.
void IAPManager::RememberTransaction(const std::string& _TransactionId) {
  SaveManager* save = Save();
  if (_TransactionId.empty() || !save) return;
  std::vector<std::string> ids = GrantedTransactions();
  ids.push_back(_TransactionId);
  if (ids.size() > c_GrantedTransactionsKept) ids.erase(ids.begin(), ids.end() - c_GrantedTransactionsKept);
  save->SaveToPlayerCache(c_GrantedTransactionsKey, nlohmann::json(ids).dump());
}

// Finds the pack that sells a product, or null. HasProduct is asked instead of comparing
// m_BundleID, so the id of a subscription option leads to the subscription pack. If two packs
// share a product, the first in the search order below wins.
const IAPData* IAPManager::FindPack(const std::string& _BundleId) const {
  const auto in = [&](const auto& _List) -> const IAPData* {
    for (const auto* pack : _List)
      if (pack && pack->HasProduct(_BundleId)) return pack;
    return nullptr;
  };
  for (const IAPData* found : {in(m_MoneyPacks), in(m_RVTicketsPacks), in(m_NoAdsPacks), in(m_StarterPacks),
                               in(m_BonusPacks), in(m_MoneyPacksNoAds),
                               in(std::vector<const IAPData_Single*>{m_RVTicketsPackNoAds}),
                               in(std::vector<const IAPData_Subscription*>{m_SubscribePackData})})
    if (found) return found;
  return nullptr;
}

// Returns each pack once and leaves out null entries, so callers can use the pointers without a
// test. A pack listed twice keeps its first position.
std::vector<const IAPData*> IAPManager::AllPacks() const {
  std::vector<const IAPData*> out;
  const auto add = [&](const IAPData* _Pack) {
    if (_Pack && std::find(out.begin(), out.end(), _Pack) == out.end()) out.push_back(_Pack);
  };
  for (auto* p : m_MoneyPacks) add(p);
  for (auto* p : m_RVTicketsPacks) add(p);
  for (auto* p : m_NoAdsPacks) add(p);
  for (auto* p : m_StarterPacks) add(p);
  for (auto* p : m_BonusPacks) add(p);
  for (auto* p : m_MoneyPacksNoAds) add(p);
  add(m_RVTicketsPackNoAds);
  add(m_SubscribePackData);
  return out;
}

void IAPManager::RestorePurchases() {
  if (services::Store* store = GetStore()) store->RestorePurchases();
}

void IAPManager::OnPurchasesRestored(const std::vector<StoreProduct>& _Products) {
  if (!m_Initialized) return;
  if (services::Store* store = GetStore()) m_StoreProducts = store->GetProducts();
  // Consumables are passed over because they are used up, not owned. The others count while the
  // purchase is active or the subscription runs. A pack already taken is skipped, so a second
  // restore does not grant it again.
  for (const StoreProduct& product : _Products) {
    if (product.Type == ProductType::CONSUMABLE) continue;
    eng::Log::Message(std::string(c_Tag) + "Restore for " + product.Sku + " : purchase state is : " + (product.PurchaseActive ? "True" : "False"));
    const bool subscribed = product.Subscription && product.Subscription->IsSubscribed;
    if (!product.PurchaseActive && !subscribed) continue;
    const IAPData* pack = FindPack(product.Sku);
    if (pack && !pack->IsIAPTaken()) BoughtPack(product.Sku, pack, true);
  }
  StoreNow();
}

// --- subscription upkeep ---------------------------------------------------------------------

int IAPManager::DaysSinceLastSubscriptionGrant() {
  // Counts whole days since the subscription's daily rewards were last paid. It can also write:
  // when the saved time is unusable, the present time is stored and 0 returned, so payment starts
  // after a full day.
  SaveManager* save = Save();
  if (!save) return 0;
  const DateTime now = Device::Current().Now();
  const DateTime last = save->GetLastTimeSubRewardGranted();
  // Missing, unreadable or in the future (the clock was set back): counted from now.
  if (last == DateTime::Min() || last > now) {
    save->SetLastTimeSubRewardGranted(now);
    return 0;
  }
  // Part days are dropped, so 2.9 days count as 2. The upper bound keeps the value within the
  // range of an int.
  const double days = (now - last).TotalDays();
  return static_cast<int>(std::clamp(std::floor(days), 0.0, 100000.0));
}

// Settles the saved subscription against what the store says about it. If the store gives no
// product or no subscription details, nothing is granted and nothing ended. A running subscription
// is paid for the days passed; an ended one goes through EndSubscription.
void IAPManager::GrantSubscriptionUpkeep() {
  if (!m_SubscribePackData) return;
  auto it = m_StoreProducts.find(m_SubscribePackData->GetBundleID());
  if (it == m_StoreProducts.end() || !it->second.Subscription) return;
  const int days = DaysSinceLastSubscriptionGrant();
  if (it->second.Subscription->IsSubscribed) {
    m_BoughtSubscription = true;
    GrantSubscriptionDays(days);
    // With no whole day passed the old time stays, so shorter spans add up: 10 hours now and 15
    // more later count as one day.
    if (days > 0)
      if (SaveManager* save = Save()) save->SetLastTimeSubRewardGranted(Device::Current().Now());
  } else {
    m_BoughtSubscription = false;
    EndSubscription(days);
  }
  if (SaveManager* save = Save()) save->StoreCachedFilesSoon();
}

// Daily rewards are given for the number of days, the others once per call whatever that number
// is, even 0.
void IAPManager::GrantSubscriptionDays(int _Days) {
  if (AdManager* ads = AdManager::Instance()) ads->RemoveBanner();
  if (!m_SubscribePackData) return;
  for (const ShopReward* reward : m_SubscribePackData->m_Rewards) {
    if (!reward) continue;
    if (reward->IsRewardDaily()) reward->GiveRewardTimes(_Days);
    else reward->GiveReward();
  }
}

// From two days up, the daily rewards since the last payment are still given: 3 days give each of
// them three times, 1 day gives none. Then the bought flags of all options are cleared, because a
// single one left set would keep the subscription taken.
void IAPManager::EndSubscription(int _Days) {
  if (!m_SubscribePackData) return;
  if (_Days > 1)
    for (const ShopReward* reward : m_SubscribePackData->m_Rewards)
      if (reward && reward->IsRewardDaily()) reward->GiveRewardTimes(_Days);
  SaveManager* save = Save();
  if (!save) return;
  for (const auto& option : m_SubscribePackData->m_SubData)
    if (save->SubscriptionHasBeenBought(option.m_BundleId)) save->SetSubscriptionBoughtState(option.m_BundleId, false);
}

// --- ownership -------------------------------------------------------------------------------

bool IAPManager::IsSubscribed() const { return m_SubscribePackData && m_SubscribePackData->IsIAPTaken(); }

// A subscription counts here through m_BoughtSubscription, which turns true on a purchase, a
// restore or the store's confirmation in the upkeep, not through the saved flag alone.
bool IAPManager::IsNoAdsBought() const {
  SaveManager* save = Save();
  return (save && save->PackHasBeenBought(c_NoAdPack)) || m_BoughtSubscription;
}

void IAPManager::BoughtNoAd() {
  if (SaveManager* save = Save()) save->BoughtAPack(c_NoAdPack);
}

bool IAPManager::IsIAPTaken(const std::string& _PackId) const {
  for (const IAPData* pack : AllPacks())
    if (pack->Id() == _PackId) return pack->IsIAPTaken();
  return false;
}

std::string IAPManager::GetBundlePrice(const std::string& _PackId) const {
  for (const IAPData* pack : AllPacks())
    if (pack->Id() == _PackId) {
      auto it = m_StoreProducts.find(pack->m_BundleID);
      return it == m_StoreProducts.end() ? std::string() : it->second.PriceString;
    }
  return "";
}

void IAPManager::TryToBuy(const std::string& _PackId) {
  for (const IAPData* pack : AllPacks())
    if (pack->Id() == _PackId) return TryToBuy(*pack);
  eng::Log::Warning(std::string(c_Tag) + "No pack " + _PackId + " to buy");
}

bool IAPManager::HasRVTicket() const {
  const Player* player = Player::Instance();
  return m_RVTicket && player && player->GetCurrencyCount(*m_RVTicket) >= 1;
}

// True only if the stack reports exactly one ticket spent, so a caller must not give the ticket's
// benefit on false.
bool IAPManager::UsedRVTicket() {
  Player* player = Player::Instance();
  PlayerStack* stack = player ? player->m_Stack.Get() : nullptr;
  if (!m_RVTicket || !stack || stack->SpendCurrency(*m_RVTicket, 1) != 1) return false;
  if (SaveManager* save = Save()) save->StoreCachedFilesSoon();
  return true;
}

// --- pop-ups ---------------------------------------------------------------------------------

bool IAPManager::TryToDisplayNoAdsPopup(std::function<void()> _OnClosed) {
  // On false the callback is not kept and will not run, so the caller has to go on by itself. On
  // true it is held for ClosePopUp.
  if (!IsNoAdsPackAvailable()) return false;
  IAPPopUpView* popUp = m_IAPPopUpView.Get();
  if (!popUp) return false;
  m_OnNoAdsPopupClosedCallback = std::move(_OnClosed);
  m_PendingPopUpTrigger = "Interstitial";
  popUp->DisplayNoAdsPopUp();
  return true;
}

void IAPManager::ClosePopUp() {
  if (m_PendingPopUpTrigger == "Interstitial" && m_OnNoAdsPopupClosedCallback) {
    // Moved out and cleared before the call, so it runs once even if the callback leads back into
    // ClosePopUp.
    auto callback = std::move(m_OnNoAdsPopupClosedCallback);
    m_OnNoAdsPopupClosedCallback = nullptr;
    callback();
  }
  m_PendingPopUpTrigger = "None";
}

void IAPManager::SetPendingStarterPackPopUp(const std::string& _Trigger) {
  // A request is dropped, not queued, when the pack is unavailable, the tutorial is not done, the
  // count since the last reset has reached its limit, or the last showing is too recent. The
  // LAUNCH phase resets the count, and at 0 the interval is not tested.
  SaveManager* save = Save();
  if (!save || !IsStarterPackAvailable() || !IsTutoDone()) return;
  const int shown = save->GetNbPopUpDisplayedNb(c_StarterPackPopUp);
  if (shown >= c_MaxStarterPopUps) return;
  if (shown > 0) {
    const TimeSpan since = Device::Current().Now() - save->GetLastPopUpDateTime(c_StarterPackPopUp);
    if (since.TotalHours() <= c_StarterPopUpIntervalHours) return;
  }
  m_PendingPopUpTrigger = _Trigger;
  // A new request replaces one that is still waiting, so two close together open one pop-up.
  StopRoutine(m_PendingPopUpRoutine);
  m_PendingPopUpRoutine = StartRoutine(StarterPackPopUpRoutine(this));
}

eng::Routine IAPManager::WaitForTransitions(IAPManager*) {
  co_await eng::WaitUntil{[] {
    const Level* level = Level::Instance();
    return !level || !level->HasPendingTransition();
  }};
}

// Waits half a second, then for the end of a level transition, then for the configured delay.
// Thanks to the first pause, a transition that begins just after the trigger is waited for as
// well.
eng::Routine IAPManager::StarterPackPopUpRoutine(IAPManager* _Self) {
  _Self->m_HasPendingStarterPackPopup = true;
  co_await eng::WaitSeconds{0.5f};
  co_await WaitForTransitions(_Self);
  co_await eng::WaitSeconds{_Self->m_DelayToShowStarterPackPopUp};
  // Tested again because the pack may have been bought, or the shop reset by a level load, during
  // the waits. Only a request that gets this far counts towards the limit and the interval.
  if (_Self->IsStarterPackAvailable()) {
    if (IAPPopUpView* popUp = _Self->m_IAPPopUpView.Get()) popUp->DisplayStarterPackPopUp();
    if (TrackerManager* tracker = TrackerManager::Instance())
      tracker->SendIAPPopupPromptEvent(_Self->m_LevelStarterPack->m_IAPNameForTracker, _Self->m_PendingPopUpTrigger);
    if (SaveManager* save = Save()) {
      save->IncreaseNbPopUpDisplayedNb(c_StarterPackPopUp);
      save->SetLastPopUpDateTime(Device::Current().Now(), c_StarterPackPopUp);
    }
  }
  _Self->m_HasPendingStarterPackPopup = false;
}

// Brings the shop in step by step after the tutorial: first the offer buttons in the top bar, then
// the ticket gift or the starter pack pop-up, and last the shop button, after another wait for
// transitions. Later level loads set the same buttons through ShowShopInactive and FillShop, which
// ask IsTutoDone.
eng::Routine IAPManager::TutoDoneRoutine(IAPManager* _Self) {
  co_await eng::WaitSeconds{0.5f};
  co_await WaitForTransitions(_Self);
  co_await eng::WaitSeconds{_Self->m_TimeBeforeEnablingShop};
  ProgressionView* bar = _Self->m_TopBar.Get();
  if (_Self->m_Initialized && bar) {
    bar->ChangeNoAdsButtonVisibleState(_Self->IsNoAdsPackAvailable());
    const bool starter = _Self->IsStarterPackAvailable();
    bar->ChangeStarterPackButtonVisibleState(starter);
    bar->ChangeVIPPackButtonVisibleState(!starter && !_Self->IsSubscribed());
  }
  if (DVR::FREE_RV_TICKETS) {
    if (RVRewardView* gift = RVRewardView::Instance()) gift->Show();
  } else {
    _Self->SetPendingStarterPackPopUp("TutoDone");
  }
  co_await eng::WaitSeconds{0.5f};
  co_await WaitForTransitions(_Self);
  co_await eng::WaitSeconds{0.5f};
  if ((bar = _Self->m_TopBar.Get())) bar->ChangeShopButtonEnabledState(true);
}

// --- shop screen -----------------------------------------------------------------------------

void IAPManager::OpenShop() {
  // Opening the shop also tries again to start the store, for instance when the network was away
  // at level load. The products then arrive through the signals, possibly after the screen is
  // already showing.
  services::Store* store = GetStore();
  if (!m_Initialized && store && m_DataProblems.empty() && Device::Current().NetworkReachable()) store->Initialize();
  ShopView* shop = m_ShopView.Get();
  if (!shop) return;
  if (m_DailyRewardData) {
    shop->RefreshDailyReward(true, m_DailyRewardData->GetRewardIndex(), "", 0);
    eng::Log::Message(std::string(c_Tag) + "Daily reward: " +
                      (IsDailyRewardClaimable() ? std::string("claimable")
                                                : "next in " + DailyRewardData::FormatRemaining(m_DailyRewardData->GetRemainingTime())));
  }
  shop->Show();
  onShopOpened.Emit(true);
}

void IAPManager::CloseShop() {
  if (ShopView* shop = m_ShopView.Get()) shop->Hide();
  onShopOpened.Emit(false);
}

// --- daily reward ----------------------------------------------------------------------------

void IAPManager::OnTick() {
  // Moves the countdown and catches the moment the reward becomes claimable. After that there is
  // nothing to update until a claim, which calls RefreshDailyReward itself.
  if (!m_IsDailyRewardClaimable) RefreshDailyReward();
}

bool IAPManager::IsDailyRewardClaimable() const {
  return m_DailyRewardData && !m_DailyRewardData->m_Rewards.empty() && m_DailyRewardData->IsClaimable();
}

TimeSpan IAPManager::GetDailyRewardRemainingTime() const {
  return m_DailyRewardData ? m_DailyRewardData->GetRemainingTime() : TimeSpan{};
}

// The top bar is told only when the state changes, while the strip in the shop is redrawn on each
// call as long as the shop is visible. A claimable reward goes with an empty time and 0 progress,
// a waiting one with its remaining time and progression.
void IAPManager::RefreshDailyReward() {
  const bool claimable = IsDailyRewardClaimable();
  if (claimable != m_IsDailyRewardClaimable) {
    m_IsDailyRewardClaimable = claimable;
    if (ProgressionView* bar = m_TopBar.Get()) bar->ChangeFreeItemAvailable(claimable);
  }
  ShopView* shop = m_ShopView.Get();
  if (!shop || !shop->IsVisible() || !m_DailyRewardData) return;
  const int index = m_DailyRewardData->GetRewardIndex();
  if (claimable) shop->RefreshDailyReward(true, index, "", 0);
  else
    shop->RefreshDailyReward(false, index, DailyRewardData::FormatRemaining(m_DailyRewardData->GetRemainingTime()),
                             m_DailyRewardData->GetProgression());
}

void IAPManager::OnClaimDailyReward() {
  // A second claim before the strip is redrawn (two taps in one frame) finds nothing to claim.
  if (!IsDailyRewardClaimable()) return;
  const ShopReward* reward = m_DailyRewardData->ClaimReward();
  if (!reward) return;
  if (reward->CanBeGiven()) reward->GiveReward();
  if (reward->HasAnimation()) reward->PlayAnimation();
  if (SaveManager* save = Save()) save->StoreCachedFilesSoon();
  onDailyRewardClaimed.Emit();
  // Once the claim has made the reward unavailable, this clears m_IsDailyRewardClaimable, and
  // OnTick takes up the countdown again.
  RefreshDailyReward();
}

void IAPManager::EnableTutoArrowDailyRewardButton(bool _Enable) {
  if (ShopView* shop = m_ShopView.Get()) shop->EnableTutoArrowDailyRewardButton(_Enable);
}

}  // namespace game
