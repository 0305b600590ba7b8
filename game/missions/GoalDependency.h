#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/economy/zones/ITrigger.h"

namespace eng {
class Object;
template <class C>
class Fields;
}  // namespace eng

namespace game {

class GoalStep;
class Revivable;

// A zone in front of a structure that opens later in the mission track: walking in shows "Reach
// Mission N" above the player, N being the first of its missions still ahead. It sets itself on
// the structure, and switches itself off once all its missions are behind.
class GoalDependency : public eng::Component, public ITrigger {
 public:
  static constexpr const char* c_Message = "Reach Mission {0}";

  std::vector<eng::Ref<GoalStep>> m_GoalSteps;
  eng::Ref<Revivable> m_LinkedElement;
  bool m_IsAstronauts = false;

  static void BindFields(eng::Fields<GoalDependency>& f);

  bool NeedToDisplayMessage();
  // The list index of the mission to reach (the first one ahead of the current one).
  int GetGoalRequired() const;
  void DisableObj(int _CurrentGoal);
  const std::vector<int>& GetGoalIndices() const { return m_GoalIndex; }

  bool IsActive() const override;
  void OnEnter() override;
  void OnStopInside() override {}
  void OnExit() override {}
  bool IsSafeZone() const override { return false; }

 protected:
  void OnBegin() override;

 private:
  std::vector<int> m_GoalIndex;
};

}  // namespace game
