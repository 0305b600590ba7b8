#pragma once
#include <string>
#include <vector>

#include "engine/data/Record.h"
#include "game/shop/rewards/ShopReward.h"

namespace eng {
template <class C>
class Fields;
}  // namespace eng

namespace game {


// A shop pack as the designers describe it (records of data/records/Shop/Packs): its texts, its
// store product, the rewards it gives in display and grant order, and its promotion. The kinds say
// how a purchase is remembered in the player save.
class IAPData : public eng::Record {
 public:
  std::string m_IAPNameForTracker;
  std::string m_Title;
  std::string m_Description;
  std::string m_BundleID;
  std::vector<const ShopReward*> m_Rewards;
  bool m_HasPromo = false;
  int m_Percent = 0;

  template <class C>
  static void BindFields(eng::Fields<C>& f) {
    f("m_IAPNameForTracker", &IAPData::m_IAPNameForTracker);
    f("m_Title", &IAPData::m_Title);
    f("m_Description", &IAPData::m_Description);
    f("m_BundleID", &IAPData::m_BundleID);
    f("m_Rewards", &IAPData::m_Rewards);
    f("m_HasPromo", &IAPData::m_HasPromo);
    f("m_Percent", &IAPData::m_Percent).Range(0, 100);
  }

  virtual void OnIAPTaken(const std::string& _BundleId) const = 0;
  virtual bool IsIAPTaken() const = 0;
  // Each reward that can be given, restored or given.
  virtual void RestoreRewards() const;
  virtual void GiveRewards() const;
  virtual bool DisableUIAfterBought() const { return false; }
  // Whether the store product `_BundleId` belongs to this pack.
  virtual bool HasProduct(const std::string& _BundleId) const { return _BundleId == m_BundleID; }
};

}  // namespace game
