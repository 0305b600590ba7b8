#pragma once
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/core/Signal.h"
#include "game/ads/IShop.h"
#include "game/framework/GamePhase.h"
#include "game/framework/SingletonMB.h"
#include "game/framework/feedback/notifications/IDailyRewardSource.h"
#include "game/services/Store.h"

namespace eng {
template <class C>
class Fields;
}  // namespace eng

namespace game {

class CurrencyData;
class DailyRewardData;
class IAPData;
class IAPData_Bonus;
class IAPData_Single;
class IAPData_Subscription;
class IAPPopUpView;
class ProgressionView;
class SaveManager;
class ShopReward;
class ShopView;
class WaitingView;

// The shop: brings up the store, prices and fills the shop and its pop-ups, runs purchases and
// restores, grants what a pack gives, keeps the subscription's daily benefits going, offers the
// starter and no-ads packs at chosen moments and carries the daily reward.
//
// A purchase is granted exactly once: a success grants the pack of the product it names (not the
// pack the player tapped, which a late or re-delivered success may not match), the grant and its
// transaction id are on storage before the store is told to finish it, and a transaction already
// in the save is finished again without a second grant. A one-off pack already taken is never
// given twice.
class IAPManager : public SingletonMB<IAPManager>, public IShop, public IDailyRewardSource {
 public:
  static constexpr const char* c_NoAdPack = "NoAd";
  static constexpr const char* c_StarterPackPopUp = "StarterPack";
  static constexpr const char* c_NoAdsPopUp = "NoAds";
  static constexpr const char* c_GrantedTransactionsKey = "IAP_GrantedTransactions";
  // How many granted transaction ids the save keeps: far more than can be unfinished at once.
  static constexpr std::size_t c_GrantedTransactionsKept = 64;
  static constexpr int c_MaxStarterPopUps = 5;
  static constexpr double c_StarterPopUpIntervalHours = 20;

  const CurrencyData* m_RVTicket = nullptr;
  std::vector<const IAPData_Single*> m_NoAdsPacks;
  std::vector<const IAPData_Single*> m_StarterPacks;
  std::vector<const IAPData_Single*> m_RVTicketsPacks;
  std::vector<const IAPData_Single*> m_MoneyPacks;
  const IAPData_Single* m_RVTicketsPackNoAds = nullptr;
  std::vector<const IAPData_Single*> m_MoneyPacksNoAds;
  std::vector<const IAPData_Bonus*> m_BonusPacks;
  const DailyRewardData* m_DailyRewardData = nullptr;
  const IAPData_Subscription* m_SubscribePackData = nullptr;
  float m_TimeBeforeEnablingShop = 1;
  float m_DelayToShowStarterPackPopUp = 1;
  // The publisher's pages; only absolute https addresses are opened.
  std::string m_PrivacyPolicyUrl;
  std::string m_TermsOfUseUrl;

  eng::Signal<const IAPData&> onPackBought;
  eng::Signal<> onShopInitialized;
  eng::Signal<bool> onShopOpened;
  eng::Signal<> onDailyRewardClaimed;

  static void BindFields(eng::Fields<IAPManager>& f);

  // Shop.
  void OpenShop();
  void CloseShop();
  bool IsShopAvailable() const { return m_Initialized; }
  void TryToBuy(const IAPData& _Pack);
  void TryToBuyFromPopUp(const IAPData& _Pack);
  // Buys option `_Index` of the subscription; an index past the options is ignored.
  void TryToBuySubscription(int _Index);
  void RestorePurchases();
  std::string GetPackPrice(const std::string& _BundleId) const;
  static std::string CalcBasePrice(double _PromoPrice, double _Fraction);
  // The promotion's undiscounted price text, or empty (no promotion, 100 % or no numeric price).
  std::string GetPromoPrice(const IAPData& _Pack) const;
  void BoughtNoAd();
  bool IsNoAdsBought() const override;
  bool IsSubscribed() const override;
  bool IsInitialized() const override { return m_Initialized; }
  bool IsIAPTaken(const std::string& _PackId) const override;
  std::string GetBundlePrice(const std::string& _PackId) const override;
  void TryToBuy(const std::string& _PackId) override;
  bool TryToShowNoAdsPopup(std::function<void()> _OnClosed) override { return TryToDisplayNoAdsPopup(std::move(_OnClosed)); }
  bool TryToDisplayNoAdsPopup(std::function<void()> _OnClosed);
  void SetPendingStarterPackPopUp(const std::string& _Trigger) override;
  void ClosePopUp();
  bool HasPendingStarterPackPopUp() const { return m_HasPendingStarterPackPopup; }
  const std::string& GetPendingPopUpTrigger() const { return m_PendingPopUpTrigger; }
  bool IsPurchaseInProgress() const { return m_PackTryingToBuy != nullptr; }

  // Tickets for rewarded videos.
  bool HasRVTicket() const;
  bool UsedRVTicket();

  // Daily reward.
  void OnClaimDailyReward();
  void RefreshDailyReward();
  eng::device::TimeSpan GetDailyRewardRemainingTime() const override;
  eng::Signal<>& OnDailyRewardClaimed() override { return onDailyRewardClaimed; }
  bool IsDailyRewardClaimable() const;
  // The free-reward mission's hint at the claim button.
  void EnableTutoArrowDailyRewardButton(bool _Enable);

  // The packs, for the views and checks.
  const IAPData_Single* GetLevelStarterPack() const { return m_LevelStarterPack; }
  const IAPData_Single* GetLevelNoAdsPack() const { return m_LevelNoAdsPack; }
  // The pack a store product belongs to, in the restore order; nullptr for an unknown product.
  const IAPData* FindPack(const std::string& _BundleId) const;
  // Every pack the scene lists, each once.
  std::vector<const IAPData*> AllPacks() const;
  // Problems of the scene's shop data (a missing pack, an empty list, a subscription without
  // options), each naming the scene file and field; the shop stays inactive while there are any.
  const std::vector<std::string>& DataProblems() const { return m_DataProblems; }

  // Store notifications.
  void OnProductsRetrieved(const std::vector<services::StoreProduct>& _Products);
  void OnInitializationFailed();
  void OnPurchaseInitiatedForProduct(const services::StoreProduct& _Product);
  void OnPurchaseFinishedForProduct(const services::StoreProduct& _Product);
  void OnPurchaseSuccessForProduct(const services::StoreProduct& _Product);
  void OnPurchaseFailedWithError(const services::StoreError& _Error, const services::StoreProduct& _Product);
  void OnPurchasesRestored(const std::vector<services::StoreProduct>& _Products);

  void BoughtPack(const std::string& _BundleId, const IAPData* _Pack, bool _FromRestore);

 protected:
  void OnCreate() override;
  void OnBegin() override;
  void OnTick() override;
  void OnTeardown() override;

 private:
  void CheckData();
  void RegisterWithNotifications();
  void OnGamePhaseChanged(GamePhase _Old, GamePhase _New);
  void OnLevelLoading();
  void ShowShopInactive();
  void FillShop();
  void RefreshViews();
  void PlaceRegularPacks(bool _NoAdsVariants);
  void GrantSubscriptionUpkeep();
  void GrantSubscriptionDays(int _Days);
  void EndSubscription(int _Days);
  int DaysSinceLastSubscriptionGrant();
  bool IsTutoDone() const;
  bool IsStarterPackAvailable() const;
  bool IsNoAdsPackAvailable() const;
  void RefreshTopBarButtons();
  void StoreNow();
  std::vector<std::string> GrantedTransactions() const;
  void RememberTransaction(const std::string& _TransactionId);
  services::Store* GetStore() const;
  static eng::Routine StarterPackPopUpRoutine(IAPManager* _Self);
  static eng::Routine TutoDoneRoutine(IAPManager* _Self);
  static eng::Routine RewardFeedbackRoutine(IAPManager* _Self, std::vector<const ShopReward*> _Rewards);
  static eng::Routine WaitForTransitions(IAPManager* _Self);

  bool m_Initialized = false;
  const IAPData* m_PackTryingToBuy = nullptr;
  std::map<std::string, services::StoreProduct> m_StoreProducts;
  const IAPData_Single* m_LevelStarterPack = nullptr;
  const IAPData_Single* m_LevelNoAdsPack = nullptr;
  bool m_IsDailyRewardClaimable = false;
  bool m_DailyRewardRefreshed = false;
  bool m_HasPendingStarterPackPopup = false;
  eng::RoutineHandle m_PendingPopUpRoutine;
  eng::RoutineHandle m_TutoDoneRoutine;
  std::string m_PendingPopUpTrigger = "None";
  bool m_BuyFromPopUp = false;
  bool m_BoughtSubscription = false;
  bool m_HasRetriedShopInit = false;
  bool m_RegisteredWithNotifications = false;
  std::function<void()> m_OnNoAdsPopupClosedCallback;
  std::vector<std::string> m_DataProblems;
  std::vector<eng::ScopedConnection> m_Connections;
  eng::Ref<ProgressionView> m_TopBar;
  eng::Ref<IAPPopUpView> m_IAPPopUpView;
  eng::Ref<ShopView> m_ShopView;
  eng::Ref<WaitingView> m_WaitingView;
};

}  // namespace game
