#pragma once
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "game/economy/needs/INeedCurrency.h"
#include "game/framework/SingletonMB.h"

namespace eng {
class Object;
class Template;
template <class C>
class Fields;
}  // namespace eng

namespace game {

class CurrencyData;
class HUBCurrencyUI;
class LevelUpgradeData;
class WorldUpgradeUI;

// The store of food next to the HUB. The player pays accepted kinds into it (an INeedCurrency on the
// "NeedCurrency" layer), each unit worth its kind's food points, up to a capacity that grows with
// its upgrade level; every HUB worker eats a fixed meal before going to work. Fill levels show how
// full it is; they rise as food lands and are only lowered at the next refresh, so a meal does not
// make the pile jump. The stock is saved under "FoodDepot".
class FoodDepot : public SingletonMB<FoodDepot>, public INeedCurrency {
 public:
  static constexpr const char* c_SaveKey = "FoodDepot";
  static constexpr const char* c_RVPlacement = "RVFoodDepotUpgrade";

  struct FoodTypeAccepted {
    const CurrencyData* m_CurrencyData = nullptr;
    int m_Value = 0;  // food points per unit
    static void BindFields(eng::Fields<FoodTypeAccepted>& f);
  };

  eng::Signal<> onFoodAdded;

  std::vector<eng::Ref<eng::Object>> m_FillStep;  // lowest first
  std::vector<FoodTypeAccepted> m_CurrencyTypeAccepted;
  int m_FoodQuantityTakenPerWorker = 10;
  const LevelUpgradeData* m_UpgradeData = nullptr;
  const eng::Template* m_UpgradeUITemplate = nullptr;
  glm::vec3 m_UpgradeUILocalPos{0};
  glm::vec2 m_UpgradeUIOffsets{0};
  eng::Ref<HUBCurrencyUI> m_UI;
  std::vector<std::string> m_UpgradeText;

  static void BindFields(eng::Fields<FoodDepot>& f);

  // Upgrades, bought on the upgrade widget: the capacity follows HUB_FOOD_DEPOT_CAPACITY.
  void RefreshUpgrade(bool _RVAvailable);
  // One level more (the widget grants it the same way): only while the record is unlocked.
  void Upgrade();
  WorldUpgradeUI* GetUpgradeUI() const { return m_UpgradeUI.Get(); }

  // Shows the fill levels below `_Step` and hides the others.
  void SetFillStep(int _Step);
  int GetCurrentStep() const { return m_CurrentStep; }
  int FoodQuantityStocked() const { return m_FoodStocked; }
  int GetMaxFoodAmount() const { return m_MaxFoodAmount; }
  bool CanFeedHimself() const { return m_FoodStocked >= m_FoodQuantityTakenPerWorker; }
  // One meal eaten: the stock falls and is saved; the fill levels wait for the next refresh.
  void TakeFood();
  // Food points of a unit of the kind; 0 when the kind is not accepted.
  int FoodValue(const CurrencyData& _Kind) const;

  // INeedCurrency: accepted kinds only, while there is room.
  bool CanGiveCurrency() const override { return m_FoodStocked < m_MaxFoodAmount; }
  bool CanGiveCurrency(const CurrencyData& _Kind) const override;
  bool CanGiveCurrency(const CurrencyData& _Kind, int _Amount) const override;
  int GetCurrencyNeededAmount(const CurrencyData& _Kind) const override;
  void GiveCurrency(Currency& _Unit, int _Amount) override;

 protected:
  void OnCreate() override;
  void OnBegin() override;
  void OnDestroySpecific() override;

 private:
  const FoodTypeAccepted* Accepted(const CurrencyData& _Kind) const;
  void SaveStock();
  void RefreshWidget();
  void OnUnitLanded(Currency& _Unit);
  void OnUpgraded();

  eng::Ref<WorldUpgradeUI> m_UpgradeUI;
  int m_MaxFoodAmount = 0;
  int m_CurrentStep = 0;
  int m_FoodStocked = 0;
  int m_FoodPerStep = 0;
  bool m_IsRVAvailable = false;
  eng::ScopedConnection m_StackConnection;
};

}  // namespace game
