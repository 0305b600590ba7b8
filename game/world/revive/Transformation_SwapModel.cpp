/*
 * Keeps the replacement model inactive from creation until Play, which then switches both models
 * and starts one named state on each listed animator.
 */
#include "game/world/revive/Transformation_SwapModel.h"

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/data/Fields.h"
#include "game/world/revive/Transformation_PlayAnimState.h"

namespace game {

ENG_COMPONENT(Transformation_SwapModel);

void Transformation_SwapModel::BindFields(eng::Fields<Transformation_SwapModel>& f) {
  Transformation::BindFields(f);
  f("m_OldModel", &Transformation_SwapModel::m_OldModel);
  f("m_NewModel", &Transformation_SwapModel::m_NewModel);
  f("m_NewModelAnims", &Transformation_SwapModel::m_NewModelAnims);
  f("m_NewModelStateName", &Transformation_SwapModel::m_NewModelStateName);
  f("m_KeepOld", &Transformation_SwapModel::m_KeepOld);
}

void Transformation_SwapModel::OnCreate() {
  if (m_NewModel) m_NewModel->SetActive(false);
}

void Transformation_SwapModel::Play(bool _Immediate) {
  const bool immediate = IsImmediate(_Immediate);
  // This sets the old model's active state either way, so with m_KeepOld a model that was inactive
  // becomes active here.
  if (m_OldModel) m_OldModel->SetActive(m_KeepOld);
  // Activated before the loop below, so that animators inside the new model are not asked to play
  // while it is still inactive.
  if (m_NewModel) m_NewModel->SetActive(true);
  for (const eng::Ref<eng::Animator>& a : m_NewModelAnims)
    if (a) Transformation_PlayAnimState::PlayState(*a, m_NewModelStateName, immediate);
}

}  // namespace game
