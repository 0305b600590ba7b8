#pragma once
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "game/economy/zones/ICollectCurrency.h"
#include "game/framework/SingletonMB.h"

namespace eng {
class Object;
class Template;
template <class C>
class Fields;
}  // namespace eng

namespace game {

class Currency;
class CurrencyData;
class HUBCountUI;
class LevelUpgradeData;
class PlayerStack;
class WorldHUBCurrencyUI;
class WorldUpgradeUI;

// The planet's storehouse: HUB workers deliver what they harvest into it, and the player empties it
// by standing next to it (an ICollectCurrency on the "CollectCurrency" layer), taking the held kinds
// in turn. It holds at most m_StorageCapacity units of all kinds together, a capacity that grows with
// its upgrade level. Held amounts are saved per kind as they arrive, so a unit still flying in when
// the game closes is neither lost nor counted twice. It also keeps the waiting spots of workers
// whose house is not built yet.
class HUB : public SingletonMB<HUB>, public ICollectCurrency {
 public:
  static constexpr const char* c_SaveKey = "HubCurrencyHolded";
  static constexpr const char* c_RVPlacement = "RVHubUpgrade";

  struct CurrencyInfo {
    const CurrencyData* m_Data = nullptr;
    int m_Amount = 0;
    void UpdateUI(WorldHUBCurrencyUI* _Label) const;
  };

  // Raised each time the player takes a unit.
  eng::Signal<> onCurrencyCollected;

  int m_StorageCapacity = 0;
  const LevelUpgradeData* m_UpgradeData = nullptr;
  std::vector<eng::Ref<eng::Object>> m_WorkerTargets;
  const eng::Template* m_UpgradeUITemplate = nullptr;
  std::vector<glm::vec3> m_UpgradeUILocalPos;
  std::vector<glm::vec2> m_UpgradeUIOffsets;
  std::string m_HubEmptyBackGround;
  std::string m_HubNotEmptyBackGround;
  eng::Ref<WorldHUBCurrencyUI> m_CurrencyUI;
  std::vector<glm::vec3> m_CurrencyUILocalPos;
  std::vector<glm::vec2> m_CurrencyUIOffsets;
  eng::Ref<HUBCountUI> m_UI;
  std::vector<std::string> m_UpgradeText;

  static void BindFields(eng::Fields<HUB>& f);

  // Upgrades, bought on the upgrade widget. The capacity follows the level's HUB_CAPACITY value.
  void RefreshUpgrade(bool _RVAvailable);
  // One level more (the widget grants it the same way): only while the record is unlocked.
  void Upgrade();
  WorldUpgradeUI* GetUpgradeUI() const { return m_UpgradeUI.Get(); }

  bool CanGiveCurrency() const { return m_TotalCurrencyAmountHolded < m_StorageCapacity; }
  bool CanGiveCurrency(int _Amount) const;
  int GetStorageSpaceLeft() const { return m_StorageCapacity - m_TotalCurrencyAmountHolded; }
  int GetCurrencyAmount(const CurrencyData& _Kind) const;
  int GetTotalAmount() const { return m_TotalCurrencyAmountHolded; }
  const std::vector<CurrencyInfo>& GetCurrenciesHolded() const { return m_CurrenciesHolded; }
  // A worker's delivery: `_Amount` units of the unit's kind, counted and saved at once; the unit
  // flies in and is destroyed on landing. The HUB owns the unit from now on.
  void GiveCurrency(Currency& _Unit, int _Amount);
  // The same delivery without a unit to show (a kind without a unit template).
  void AddCurrency(const CurrencyData& _Kind, int _Amount);

  // ICollectCurrency: the next held kind in turn, as a passive unit at the HUB.
  bool HasCurrency() const override { return m_TotalCurrencyAmountHolded > 0; }
  Currency* PickCurrency() override;

  // Waiting spots: the first free one is locked and its position given; -1 and the zero vector when
  // all are taken. Freeing an index that is not a locked spot does nothing.
  int LockWorkerTarget(glm::vec3& _Position);
  void FreeWorkerTarget(int _Index);

  // Places the label and the upgrade widget for the number of rows the label needs.
  void SetUIPos();
  // Rows of the label for the kinds now held: 0 when none, else one per m_CurrencyPerLine kinds
  // (a per-line value below 1 counts as 1).
  static int RowCount(int _KindsHeld, int _CurrencyPerLine);

 protected:
  void OnCreate() override;
  void OnBegin() override;
  void OnDestroySpecific() override;

 private:
  void LoadCurrencyHolded();
  CurrencyInfo* Find(const CurrencyData& _Kind);
  CurrencyInfo& Register(const CurrencyData& _Kind);
  void SaveAmount(const CurrencyData& _Kind, int _Amount);
  void RefreshCounter();
  void OnUnitLanded(Currency& _Unit, const CurrencyData* _Kind);
  void OnUpgraded();

  eng::Ref<PlayerStack> m_PlayerStack;
  eng::Ref<WorldUpgradeUI> m_UpgradeUI;
  int m_CurrCurrencyReturned = 0;
  int m_TotalCurrencyAmountHolded = 0;
  std::vector<CurrencyInfo> m_CurrenciesHolded;
  std::vector<bool> m_WorkerTargetLocks;
  int m_CurrencyPerLine = 1;
  bool m_IsRVAvailable = false;
  eng::ScopedConnection m_StackConnection;
};

}  // namespace game
