/*
 * Blends one morph weight on several meshes from a start value to a target. Play records the start
 * values and hands over to the timed base, which calls ApplyAt while running, then ApplyEnd and
 * OnAnimatedEnd; an immediate play goes straight to the end value. Either way the post
 * transformations follow the end value.
 */
#include "game/world/revive/Transformation_BlendShape.h"

#include <algorithm>

#include <glm/common.hpp>

#include "engine/data/Fields.h"
#include "engine/render/MeshRenderer.h"

namespace game {

ENG_COMPONENT(Transformation_BlendShape);

void Transformation_BlendShape::BindFields(eng::Fields<Transformation_BlendShape>& f) {
  Transformation::BindFields(f);
  f("m_SMRenderers", &Transformation_BlendShape::m_SMRenderers);
  f("m_BlendShapeIndex", &Transformation_BlendShape::m_BlendShapeIndex).Range(0, 255);
  f("m_HasOldValue", &Transformation_BlendShape::m_HasOldValue);
  f("m_OldBlendShapeValue", &Transformation_BlendShape::m_OldBlendShapeValue);
  f("m_BlendShapeValue", &Transformation_BlendShape::m_BlendShapeValue);
  f("m_Duration", &Transformation_BlendShape::m_Duration).Range(0, 3600);
  f("m_Curve", &Transformation_BlendShape::m_Curve);
  f("m_HasPostTransfos", &Transformation_BlendShape::m_HasPostTransfos);
  f("m_PostTransfosContainer", &Transformation_BlendShape::m_PostTransfosContainer);
}

void Transformation_BlendShape::OnCreate() {
  if (m_HasPostTransfos) m_PostTransfos = Collect(m_PostTransfosContainer.Get());
}

void Transformation_BlendShape::Play(bool _Immediate) {
  // Played before its object was ever active: the creation hook has not collected them yet.
  if (m_HasPostTransfos && !IsCreated()) m_PostTransfos = Collect(m_PostTransfosContainer.Get());
  if (IsImmediate(_Immediate)) {
    ApplyEnd();
    if (m_HasPostTransfos) PlayAll(m_PostTransfos, true);
    return;
  }
  // One entry per renderer, with a filler for a missing one, so index i means the same mesh in
  // both lists. The list must be filled before StartTimed, since ApplyAt reads it.
  m_StartValues.clear();
  for (const eng::Ref<eng::MeshRenderer>& r : m_SMRenderers)
    m_StartValues.push_back(m_HasOldValue || !r ? m_OldBlendShapeValue : r->MorphWeight(m_BlendShapeIndex));
  StartTimed(m_Duration);
}

void Transformation_BlendShape::ApplyAt(float _T) {
  // The clamp keeps a curve overshoot out of the weight: going from 20 to 100, a curve value of
  // 0.25 gives 40, and 1.2 gives 100 instead of 116.
  const float k = std::clamp(m_Curve.Evaluate(_T), 0.0f, 1.0f);
  for (std::size_t i = 0; i < m_SMRenderers.size(); ++i)
    if (eng::MeshRenderer* r = m_SMRenderers[i].Get())
      r->SetMorphWeight(m_BlendShapeIndex, glm::mix(m_StartValues[i], m_BlendShapeValue, k));
}

void Transformation_BlendShape::ApplyEnd() {
  for (const eng::Ref<eng::MeshRenderer>& r : m_SMRenderers)
    if (r) r->SetMorphWeight(m_BlendShapeIndex, m_BlendShapeValue);
}

void Transformation_BlendShape::OnAnimatedEnd() {
  if (m_HasPostTransfos) PlayAll(m_PostTransfos, false);
}

}  // namespace game
