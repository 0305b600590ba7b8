/*
 * Declares a mission step bound to one teleporter, whose signal connection lasts from Begin to
 * End.
 */
#pragma once
#include "engine/core/Signal.h"
#include "game/missions/TargetedGoalStep.h"

namespace game {

class Revivable_Teleporter;

// Travel once through a teleporter.
class GoalStep_UseTeleporter : public TargetedGoalStep {
 public:
  eng::Ref<Revivable_Teleporter> m_Teleporter;

  static void BindFields(eng::Fields<GoalStep_UseTeleporter>& f);

  void Begin() override;
  void End() override;
  // An empty string means the reference is set; otherwise the field's name is returned.
  std::string GetMissingReference() const override { return !m_Teleporter ? "m_Teleporter" : ""; }

 private:
  eng::ScopedConnection m_TeleportConnection;
};

}  // namespace game
