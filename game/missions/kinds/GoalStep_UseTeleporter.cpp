/*
 * Runs a mission step that ends at the first player teleportation reported by one teleporter.
 * Begin shows the panel, connects to that teleporter and starts guiding; the signal calls End,
 * which disconnects and stops guiding before finishing.
 */
#include "game/missions/kinds/GoalStep_UseTeleporter.h"

#include "engine/core/Object.h"
#include "engine/data/Fields.h"
#include "game/world/structures/Revivable_Teleporter.h"

namespace game {

ENG_COMPONENT(GoalStep_UseTeleporter);

void GoalStep_UseTeleporter::BindFields(eng::Fields<GoalStep_UseTeleporter>& f) {
  TargetedGoalStep::BindFields(f);
  f("m_Teleporter", &GoalStep_UseTeleporter::m_Teleporter);
}

void GoalStep_UseTeleporter::Begin() {
  TargetedGoalStep::Begin();
  DrawWording(m_Wording, {}, "");
  ShowPanel();
  Revivable_Teleporter* teleporter = m_Teleporter.Get();
  if (!teleporter) {
    FailMissingReference("m_Teleporter");
    return;
  }
  // There is no already-done check as in the upgrade steps: a trip made before Begin does not
  // count.
  m_TeleportConnection = teleporter->onPlayerTeleportation.Connect(*this, [this] {
    if (IsStarted()) End();
  });
  StartGuiding(teleporter->GetObject(), false);
}

void GoalStep_UseTeleporter::End() {
  m_TeleportConnection.Disconnect();
  StopGuiding();
  EndLogic();
}

}  // namespace game
