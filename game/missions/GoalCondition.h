#pragma once
#include "engine/core/Component.h"
#include "engine/core/Signal.h"

namespace eng {
template <class C>
class Fields;
}

namespace game {

// A begin condition of a mission: the mission starts once all of its conditions have validated.
// A condition may validate at once, inside CheckBegin.
class GoalCondition : public eng::Component {
 public:
  eng::Signal<GoalCondition&> onConditionValidated;

  template <class C>
  static void BindFields(eng::Fields<C>&) {}

  // Starts watching; validates at once when the condition already holds.
  virtual void CheckBegin() = 0;
  virtual void Validate() { onConditionValidated.Emit(*this); }
};

}  // namespace game
