#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "game/missions/GoalCondition.h"

namespace game {

class Revivable;

// Holds once a structure (a bubble, a bridge, a worker) is revived.
class GoalCondition_Revived : public GoalCondition {
 public:
  eng::Ref<Revivable> m_Revivable;

  static void BindFields(eng::Fields<GoalCondition_Revived>& f);

  void CheckBegin() override;

 private:
  eng::ScopedConnection m_RevivedConnection;
};

}  // namespace game
