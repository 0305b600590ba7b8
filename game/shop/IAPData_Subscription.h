#pragma once
#include "game/shop/IAPData.h"

namespace game {

// The subscription ("VIP"): one store product per option (7, 30, 365 days); taken while an option
// is saved as bought ("IAP_Sub_" + option id).
class IAPData_Subscription : public IAPData {
 public:
  struct SubscriptionData {
    int m_NbDays = 0;
    std::string m_BundleId;
    static void BindFields(eng::Fields<SubscriptionData>& f);
  };
  std::vector<SubscriptionData> m_SubData;

  static void BindFields(eng::Fields<IAPData_Subscription>& f);

  void OnIAPTaken(const std::string& _BundleId) const override;
  bool IsIAPTaken() const override;
  bool HasProduct(const std::string& _BundleId) const override;
  // The first option saved as bought, or the empty text.
  std::string GetBundleID() const;
  // The option's length in days; 0 for an id that is not an option.
  int GetSubscriptionDuration(const std::string& _BundleId) const;
};

}  // namespace game
