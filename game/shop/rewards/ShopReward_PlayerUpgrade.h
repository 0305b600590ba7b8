#pragma once
#include "game/shop/rewards/ShopReward.h"

namespace game {

class UpgradeData;

// Free levels of a character upgrade, added by the desk (as a restore when restoring). "To max"
// gives the levels still addable; an endless upgrade has no maximum, so that reward gives nothing
// and shows nothing rather than a negative count.
class ShopReward_PlayerUpgrade : public ShopReward {
 public:
  const UpgradeData* m_ToUpgrade = nullptr;
  bool m_UpgradeToMax = false;
  int m_NbLvlToAdd = 0;
  bool m_UseStringDisplay = false;
  int m_DisplayMultiplier = 1;
  std::string m_DislpayValue;

  static void BindFields(eng::Fields<ShopReward_PlayerUpgrade>& f);
  bool CanBeGiven() const override { return true; }
  void RestoreReward() const override { Grant(true); }
  void GiveReward() const override { Grant(false); }
  int GetValue() const override;
  std::string GetFormatedValue() const override;
  bool HasAnimation() const override { return m_ToUpgrade != nullptr; }
  void PlayAnimation() const override;

 private:
  void Grant(bool _IsRestore) const;
};

}  // namespace game
