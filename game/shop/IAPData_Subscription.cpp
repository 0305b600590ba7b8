/*
 * Ties subscription options to their saved bought flags. Each option pairs a store product id with
 * a length in days; buying one sets its flag, and the pack counts as taken while an option's flag
 * is set. Lookups walk the options in data order and the first match wins.
 */
#include "game/shop/IAPData_Subscription.h"

#include "engine/data/Fields.h"
#include "game/save/SaveManager.h"

namespace game {

ENG_RECORD(IAPData_Subscription);
using SubscriptionData = IAPData_Subscription::SubscriptionData;
ENG_STRUCT(SubscriptionData);

void SubscriptionData::BindFields(eng::Fields<SubscriptionData>& f) {
  f("m_NbDays", &SubscriptionData::m_NbDays).Range(1, 3660);
  f("m_BundleId", &SubscriptionData::m_BundleId);
}

void IAPData_Subscription::BindFields(eng::Fields<IAPData_Subscription>& f) {
  IAPData::BindFields(f);
  f("m_SubData", &IAPData_Subscription::m_SubData);
}

void IAPData_Subscription::OnIAPTaken(const std::string& _BundleId) const {
  if (SaveManager* save = SaveManager::Instance()) save->SetSubscriptionBoughtState(_BundleId, true);
}

bool IAPData_Subscription::IsIAPTaken() const { return !GetBundleID().empty(); }

// An id belongs to the pack only if its length is above 0, so an option needs at least one day to
// be found.
bool IAPData_Subscription::HasProduct(const std::string& _BundleId) const { return GetSubscriptionDuration(_BundleId) > 0; }

std::string IAPData_Subscription::GetBundleID() const {
  SaveManager* save = SaveManager::Instance();
  if (!save) return "";
  for (const SubscriptionData& option : m_SubData)
    if (save->SubscriptionHasBeenBought(option.m_BundleId)) return option.m_BundleId;
  return "";
}

int IAPData_Subscription::GetSubscriptionDuration(const std::string& _BundleId) const {
  for (const SubscriptionData& option : m_SubData)
    if (option.m_BundleId == _BundleId) return option.m_NbDays;
  return 0;
}

}  // namespace game
