#pragma once
#include "game/bonus/Bonus.h"

namespace game {

class IAPBonusData;
class IAPButtonUI;

// A bonus paid with a purchase of the shop's bonus pack. Its button waits (loading look) until
// the shop is initialised; once its pack is bought the pickup goes. Without a shop it is never
// offered (its data cannot appear).
class IAPBonus : public Bonus {
 public:
  static void BindFields(eng::Fields<IAPBonus>& f);

  const IAPBonusData* GetIAPData() const;
  void RefreshButton();
  void OnButton() override;
  // The shop sold a pack: this pickup goes when it is its own.
  void OnPackBought(const std::string& _PackId);

 protected:
  void OnBegin() override;

 private:
  bool m_IsIAPAvailable = false;
};

}  // namespace game
