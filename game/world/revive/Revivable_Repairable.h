#pragma once
#include "engine/core/Signal.h"
#include "game/world/revive/Revivable.h"

namespace eng {
class Template;
}

namespace game {

class DisplayNeedCompletion;
class IGoalUnlockCondition;
class NeedCurrency;

// A structure that, once revived, must also be repaired by paying currencies (bridges, houses,
// machines, the spaceship's parts). While revived and allowed by the running mission it enables
// its need and shows the ground zone; when the need is paid it plays its repair transformations
// and remembers the repair in the level save ("Repairable_" + object name = 1), so a reload shows
// it repaired at once.
class Revivable_Repairable : public Revivable {
 public:
  static constexpr const char* c_SaveKeyPrefix = "Repairable";

  eng::Signal<> onRepaired;

  bool m_RepairedAtStart = false;
  eng::Ref<NeedCurrency> m_NeedCurrency;
  eng::Ref<eng::Object> m_RepairTransfosContainer;
  const eng::Template* m_DisplayNeedCompletionZoneTemplate = nullptr;

  template <class C>
  static void BindFields(eng::Fields<C>& f) {
    Revivable::BindFields(f);
    f("m_RepairedAtStart", &Revivable_Repairable::m_RepairedAtStart);
    f("m_NeedCurrency", &Revivable_Repairable::m_NeedCurrency);
    f("m_RepairTransfosContainer", &Revivable_Repairable::m_RepairTransfosContainer);
    f("m_DisplayNeedCompletionZoneTemplate", &Revivable_Repairable::m_DisplayNeedCompletionZoneTemplate);
  }

  void Init(bool _IsRevived) override;
  void Revive(bool _Immediate) override;
  // Shows the saved repaired state, or enables the need (and the zone) when it may be paid.
  virtual void RefreshState();
  // The need is fully paid: repaired for good.
  virtual void Validate();

  void SetCurrentGoal(bool _IsCurrentGoal);
  bool IsRepaired() const { return m_IsRepaired; }
  // True when the running mission lets the need be paid; otherwise waits for OnUnlockCondition.
  bool CheckGoalCondition();
  void OnUnlockCondition();

  DisplayNeedCompletion* GetDisplayNeedCompletionZone() const { return m_DisplayNeedCompletionZone.Get(); }
  const std::vector<eng::Ref<Transformation>>& GetRepairTransfos() const { return m_RepairTransfos; }

 protected:
  void OnCreate() override;
  void OnTeardown() override;

 private:
  bool IsSavedRepaired();
  void SaveRepaired();
  void SetNeedEnabled(bool _Enabled);
  void SendCheckpoint();

  bool m_IsRepaired = false;
  bool m_IsCurrentGoal = false;
  std::vector<eng::Ref<Transformation>> m_RepairTransfos;
  eng::Ref<IGoalUnlockCondition> m_GoalUnlockCondition;
  eng::Ref<DisplayNeedCompletion> m_DisplayNeedCompletionZone;
  eng::ScopedConnection m_ValidatedConnection;
};

}  // namespace game
