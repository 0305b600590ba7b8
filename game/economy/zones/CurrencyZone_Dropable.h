#pragma once
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "game/economy/needs/INeedCurrency.h"
#include "game/economy/zones/CurrencyZone.h"

namespace eng {
class Template;
}

namespace game {

class WorldCurrencyUI;

// An input zone: the player pays units of the zone's kind into it, one unit per payment step, and
// machines consume the resting units. A floating label shows how many places are still free.
class CurrencyZone_Dropable : public CurrencyZone, public INeedCurrency {
 public:
  const eng::Template* m_CurrencyUITemplate = nullptr;  // its root carries a WorldCurrencyUI
  glm::vec3 m_UILocalPos{0};
  glm::vec2 m_UIOffsets{0};

  CurrencyZone_Dropable();
  ~CurrencyZone_Dropable() override;

  static void BindFields(eng::Fields<CurrencyZone_Dropable>& f);

  void SetEnabled(bool _Enabled) override;

  bool CanGiveCurrency() const override;
  bool CanGiveCurrency(const CurrencyData& _Kind) const override;
  // The amount is not considered: the zone takes one unit per call.
  bool CanGiveCurrency(const CurrencyData& _Kind, int _Amount) const override;
  // Free places, for the zone's kind.
  int GetCurrencyNeededAmount(const CurrencyData& _Kind) const override;
  // Places the unit (one unit, whatever the amount).
  void GiveCurrency(Currency& _Unit, int _Amount) override;

  // Resting units of that kind (units still flying in do not count).
  int GetCurrencyAmount(const CurrencyData& _Kind) const;
  bool HasCurrencyCount(const CurrencyData& _Kind, int _Count) const;
  // Takes up to `_Count` resting units of that kind out of their places, in place order. The saved
  // count is lowered by the consumer's TookCurrency.
  std::vector<Currency*> PickCurrencyCount(const CurrencyData& _Kind, int _Count);

  WorldCurrencyUI* GetCurrencyUI() const;
  void RefreshUI();

 protected:
  void OnCreate() override;
  void OnCurrencyPlaced(Currency& _Unit) override;
  // The label follows every place taken or freed.
  void AffectSpot(Currency& _Unit, DropSpot& _Spot) override;
  void FreeSpot(Currency& _Unit, DropSpot& _Spot) override;

 private:
  eng::Ref<WorldCurrencyUI> m_CurrencyUI;
};

}  // namespace game
