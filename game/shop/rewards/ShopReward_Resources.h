#pragma once
#include "game/economy/currency/CurrencyData.h"
#include "game/shop/rewards/ShopReward.h"

namespace game {

// An amount of one currency kind (money, tickets), received without flying units; a grant is
// reported to analytics as a resource source of the item type "ShopPack".
class ShopReward_Resources : public ShopReward {
 public:
  const CurrencyData* m_CurrencyData = nullptr;
  int m_Amount = 0;

  template <class C>
  static void BindFields(eng::Fields<C>& f) {
    ShopReward::BindFields(f);
    f("m_CurrencyData", &ShopReward_Resources::m_CurrencyData);
    f("m_Amount", &ShopReward_Resources::m_Amount).Range(0, 1000000000);
  }
  bool CanBeGiven() const override { return true; }
  void RestoreReward() const override;
  void GiveReward() const override { GiveRewardTimes(1); }
  void GiveRewardTimes(int _Days) const override;
  int GetValue() const override;
  std::string GetFormatedValue() const override { return FormatValue(GetValue()); }
  bool HasAnimation() const override { return m_CurrencyData != nullptr; }
  void PlayAnimation() const override;

  // Adds `_Amount` of the kind: to the astronaut's stack when there is one, else straight to the
  // save (soft and hard currency live in the player file), so a grant outside play is not lost.
  static void Receive(const CurrencyData& _Data, long long _Amount);

 protected:
  virtual const char* ItemType() const { return "ShopPack"; }
};

}  // namespace game
