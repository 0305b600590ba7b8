#pragma once
#include "engine/core/Signal.h"
#include "game/economy/zones/ITrigger.h"
#include "game/world/revive/Revivable_Repairable.h"

namespace eng {
class Template;
}

namespace game {

// One end of a pair of teleporters. Once both ends are repaired, stopping on one carries the
// player to the other; the end he arrives on stays locked until he steps off it, so arriving never
// sends him straight back.
class Revivable_Teleporter : public Revivable_Repairable, public ITrigger {
 public:
  static constexpr const char* c_TriggerLayer = "Trigger";

  eng::Signal<> onPlayerTeleportation;

  eng::Ref<Revivable_Teleporter> m_TeleporterTarget;
  eng::Ref<eng::Object> m_TeleporterActiveContainer;
  const eng::Template* m_TeleporterFX = nullptr;

  static void BindFields(eng::Fields<Revivable_Teleporter>& f);

  void RefreshState() override;
  void Validate() override;

  bool IsActive() const override;
  bool IsSafeZone() const override { return false; }
  void OnEnter() override {}
  void OnStopInside() override;
  void OnExit() override { m_Locked = false; }

  bool IsLocked() const { return m_Locked; }

 protected:
  void OnCreate() override;

 private:
  void Refresh();
  // Shows the active look of both ends once both are repaired; never hides it.
  void RefreshActive();
  void ShowActive();

  bool m_Locked = false;
};

}  // namespace game
