/*
 * Validates a mission's begin condition once the linked structure is revived, either at once or on
 * its signal.
 */
#include "game/missions/GoalCondition_Revived.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/data/Fields.h"
#include "game/world/revive/Revivable.h"

namespace game {

ENG_COMPONENT(GoalCondition_Revived);

void GoalCondition_Revived::BindFields(eng::Fields<GoalCondition_Revived>& f) {
  GoalCondition::BindFields(f);
  f("m_Revivable", &GoalCondition_Revived::m_Revivable);
}

void GoalCondition_Revived::CheckBegin() {
  Revivable* revivable = m_Revivable.Get();
  if (!revivable) {
    // Waiting on nothing would stall the mission track for good.
    eng::Log::Error("GoalCondition_Revived " + GetObject().Path() + ": m_Revivable is empty; the condition holds at once");
    Validate();
    return;
  }
  // A structure revived earlier may not signal again, so its state is read before subscribing.
  if (revivable->IsRevived()) {
    Validate();
    return;
  }
  m_RevivedConnection = revivable->onRevived.Connect(*this, [this](bool _Revive, bool) {
    // The signal also carries a false value, which does not count; the connection stays open for a
    // later true.
    if (!_Revive) return;
    m_RevivedConnection.Disconnect();
    Validate();
  });
}

}  // namespace game
