#pragma once
#include "game/economy/zones/CurrencyZone.h"

namespace game {

// An output zone: machines and worker houses put their units here and the player collects them
// by walking over them, like any unit lying in the world.
class CurrencyZone_Pickable : public CurrencyZone {
 public:
  // One of its units was collected.
  eng::Signal<> onPickCurrency;

  static void BindFields(eng::Fields<CurrencyZone_Pickable>& f);

 protected:
  void OnCurrencyPlaced(Currency& _Unit) override;

 private:
  void OnCollected(Currency& _Unit);
};

}  // namespace game
