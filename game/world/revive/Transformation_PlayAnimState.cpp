/*
 * Puts the listed animators into one named state, either running from its start or halted at its
 * end.
 */
#include "game/world/revive/Transformation_PlayAnimState.h"

#include "engine/anim/Animator.h"
#include "engine/data/Fields.h"

namespace game {

ENG_COMPONENT(Transformation_PlayAnimState);

void Transformation_PlayAnimState::BindFields(eng::Fields<Transformation_PlayAnimState>& f) {
  Transformation::BindFields(f);
  f("m_Animators", &Transformation_PlayAnimState::m_Animators);
  f("m_StateName", &Transformation_PlayAnimState::m_StateName);
}

void Transformation_PlayAnimState::PlayState(eng::Animator& _Animator, const std::string& _StateName, bool _Immediate) {
  _Animator.Play(_StateName, 0, _Immediate ? 1.0f : 0.0f);
  // The speed is written in both cases: an animator frozen at 0 by an earlier immediate play would
  // otherwise stay still in a later animated one.
  _Animator.SetSpeed(_Immediate ? 0.0f : 1.0f);
}

void Transformation_PlayAnimState::Play(bool _Immediate) {
  const bool immediate = IsImmediate(_Immediate);
  for (const eng::Ref<eng::Animator>& a : m_Animators)
    if (a) PlayState(*a, m_StateName, immediate);
}

}  // namespace game
