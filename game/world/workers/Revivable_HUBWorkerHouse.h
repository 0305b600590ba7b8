#pragma once
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "game/economy/zones/ITrigger.h"
#include "game/world/revive/Revivable_Repairable.h"

namespace eng {
class Object;
class Template;
template <class C>
class Fields;
}  // namespace eng

namespace game {

class AffectationUI;
class CurrencyData;
class HUB_Worker;
class LevelUpgradeData;
class WorldBuildingInfoBuble;
class WorldUpgradeUI;

// The house of a HUB worker. It can be paid for only once both it and its worker are revived;
// once repaired, the player standing at it sees the assignment panel (the resources of
// m_WorkerCurrencies that a worker can reach from the HUB) and chooses what the worker harvests.
// The choice is saved under "HUBWorkerHouse_Affectation" (-1 for none); its upgrade raises the load
// the worker carries. While the worker is still stranded, standing at it shows an info bubble.
class Revivable_HUBWorkerHouse : public Revivable_Repairable, public ITrigger {
 public:
  static constexpr const char* c_AffectationSaveKey = "HUBWorkerHouse_Affectation";
  static constexpr const char* c_RVPlacement = "HUBWorkerHouse";
  static constexpr const char* c_StarterPackTrigger = "BoughtHUBWorkerHouse";

  eng::Signal<> onWorkerAffectation;

  eng::Ref<HUB_Worker> m_Worker;
  const eng::Template* m_AffectationUITemplate = nullptr;
  const eng::Template* m_InfoUITemplate = nullptr;
  std::string m_InfoUIText;
  eng::Ref<eng::Object> m_SpawnPoint;
  const eng::Template* m_UpgradeUITemplate = nullptr;
  const LevelUpgradeData* m_UpgradeData = nullptr;
  std::vector<const CurrencyData*> m_WorkerCurrencies;
  glm::vec3 m_AffectationUILocalPos{0, 3, 0};
  glm::vec3 m_UpgradeUILocalPos{0, 4, 0};
  glm::vec3 m_InfoUILocalPos{0, 3, 0};
  glm::vec2 m_AffectationUIOffsets{0};
  glm::vec2 m_UpgradeUIOffsets{0};
  glm::vec2 m_InfoUIOffsets{0};
  std::vector<std::string> m_UpgradeText;

  static void BindFields(eng::Fields<Revivable_HUBWorkerHouse>& f);

  void RefreshState() override;
  void Validate() override;

  glm::vec3 GetWorkerTarget() const;
  bool WorkerHasAffectation() const;
  int GetCurrencyIndex() const { return m_CurrencyIndex; }
  // `_Index` into the list the panel shows; an index outside it is ignored (the list may have
  // changed since the panel was built) and the panel is rebuilt.
  void AffectationChosen(int _Index);
  // The assignable resources the worker can reach now, and the panel rebuilt from them.
  void RefreshAffectationList();
  const std::vector<const CurrencyData*>& GetAffectationCurrencies() const { return m_AffectationCurrencies; }
  AffectationUI* GetAffectationUI() const { return m_AffectationUI.Get(); }
  WorldBuildingInfoBuble* GetInfoUI() const { return m_InfoUI.Get(); }

  // The worker's capacity follows HUB_WORKER_CAPACITY; the upgrade widget shows while the player
  // stands at the repaired house, unless the last level is reached.
  void RefreshUpgrade(bool _RVAvailable);
  // One level more (the widget grants it the same way): only once the repair unlocked the record.
  void Upgrade();
  WorldUpgradeUI* GetUpgradeUI() const { return m_UpgradeUI.Get(); }
  void OnWorkerRevived();

  // ITrigger.
  bool IsActive() const override;
  void OnEnter() override;
  void OnStopInside() override {}
  void OnExit() override;
  bool IsSafeZone() const override { return false; }

 protected:
  void OnCreate() override;
  void OnTeardown() override;

 private:
  template <class W>
  W* CreateWidget(const eng::Template* _Template, const glm::vec3& _LocalPos, const glm::vec2& _Offsets, const char* _What);
  void SetLayer(const char* _Layer);
  void SetNeed(bool _Enabled);
  bool IsWorkerRescued() const;
  void ShowPanels(bool _Show);
  void ReadSavedAffectation();
  void SaveAffectation();
  void OnUpgraded();
  bool OffersUpgrade() const;

  eng::Ref<AffectationUI> m_AffectationUI;
  eng::Ref<WorldBuildingInfoBuble> m_InfoUI;
  eng::Ref<WorldUpgradeUI> m_UpgradeUI;
  bool m_PlayerInside = false;
  std::vector<const CurrencyData*> m_AffectationCurrencies;
  int m_CurrencyIndex = -1;
  bool m_IsRVAvailable = false;
  eng::ScopedConnection m_StackConnection;
  eng::ScopedConnection m_WorkerConnection;
};

}  // namespace game
