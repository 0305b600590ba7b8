#pragma once
#include <string>

#include "engine/routine/Routine.h"
#include "game/missions/GoalStep.h"

namespace game {

// Walk a distance with the joystick; the joystick tutorial shows meanwhile.
class GoalStep_LearnToMove : public GoalStep {
 public:
  float m_DistanceToReach = 6;
  std::string m_WordingFormat;

  static void BindFields(eng::Fields<GoalStep_LearnToMove>& f);

  void Begin() override;
  const std::string& GetWordingFormat() const override { return m_WordingFormat; }
  void End() override;
  float GetTravelledDistance() const { return m_Distance; }

 private:
  static eng::Routine Walk(GoalStep_LearnToMove* _Self);

  float m_Distance = 0;
  eng::RoutineHandle m_WalkRoutine;
};

}  // namespace game
