/*
 * Fires one trigger, chosen once per play, on each listed animator that still exists.
 */
#include "game/world/revive/Transformation_PlayAnimTrigger.h"

#include "engine/anim/Animator.h"
#include "engine/data/Fields.h"

namespace game {

ENG_COMPONENT(Transformation_PlayAnimTrigger);

void Transformation_PlayAnimTrigger::BindFields(eng::Fields<Transformation_PlayAnimTrigger>& f) {
  Transformation::BindFields(f);
  f("m_Animators", &Transformation_PlayAnimTrigger::m_Animators);
  f("m_TransitionTrigger", &Transformation_PlayAnimTrigger::m_TransitionTrigger);
  f("m_EndTrigger", &Transformation_PlayAnimTrigger::m_EndTrigger);
}

void Transformation_PlayAnimTrigger::Play(bool _Immediate) {
  // IsImmediate also counts m_AlwaysImmediate, so with that flag set even Play(false) fires
  // m_EndTrigger.
  const std::string& trigger = IsImmediate(_Immediate) ? m_EndTrigger : m_TransitionTrigger;
  for (const eng::Ref<eng::Animator>& a : m_Animators)
    if (a) a->SetTrigger(trigger);
}

}  // namespace game
