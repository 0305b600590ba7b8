/*
 * Binds the fields of states and transitions to their names in data, with ranges on some of the
 * numbers.
 */
#include "engine/anim/AnimatorState.h"

#include "engine/data/Fields.h"

namespace eng {

void AnimatorState::BindFields(Fields<AnimatorState>& f) {
  f("m_Name", &AnimatorState::m_Name);
  f("m_Pose", &AnimatorState::m_Pose);
  // The lower limit equals the floor that Animator::StateSpeed puts under the length before
  // dividing by it.
  f("m_Length", &AnimatorState::m_Length).Range(0.001, 10000);
  f("m_Speed", &AnimatorState::m_Speed);
  f("m_Loop", &AnimatorState::m_Loop);
  f("m_SpeedParameter", &AnimatorState::m_SpeedParameter);
  f("m_Amount", &AnimatorState::m_Amount);
  f("m_ShownObjects", &AnimatorState::m_ShownObjects);
}
ENG_STRUCT(AnimatorState);

void AnimatorTransition::BindFields(Fields<AnimatorTransition>& f) {
  f("m_From", &AnimatorTransition::m_From);
  f("m_To", &AnimatorTransition::m_To);
  f("m_Trigger", &AnimatorTransition::m_Trigger);
  f("m_Duration", &AnimatorTransition::m_Duration).Range(0, 100);
  f("m_Offset", &AnimatorTransition::m_Offset).Range(0, 1);
  f("m_HasExitTime", &AnimatorTransition::m_HasExitTime);
  // Counted in cycles of the source state, so values above 1 wait for later rounds of a loop.
  f("m_ExitTime", &AnimatorTransition::m_ExitTime).Range(0, 100);
}
ENG_STRUCT(AnimatorTransition);

}  // namespace eng
