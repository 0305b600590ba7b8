/*
 * Blends the local scale of several objects towards one target scale. Play stores a start scale
 * per object, the timed base then drives ApplyAt and ApplyEnd, and the post transformations come
 * last, played in the same mode as the scaling itself.
 */
#include "game/world/revive/Transformation_Scale.h"

#include <algorithm>

#include <glm/common.hpp>

#include "engine/core/Object.h"
#include "engine/data/Fields.h"

namespace game {

ENG_COMPONENT(Transformation_Scale);

void Transformation_Scale::BindFields(eng::Fields<Transformation_Scale>& f) {
  Transformation::BindFields(f);
  f("m_Transforms", &Transformation_Scale::m_Transforms);
  f("m_HasOld", &Transformation_Scale::m_HasOld);
  f("m_OldScale", &Transformation_Scale::m_OldScale);
  f("m_ToScale", &Transformation_Scale::m_ToScale);
  f("m_Duration", &Transformation_Scale::m_Duration).Range(0, 3600);
  f("m_Curve", &Transformation_Scale::m_Curve);
  f("m_HasPostTransfos", &Transformation_Scale::m_HasPostTransfos);
  f("m_PostTransfosContainer", &Transformation_Scale::m_PostTransfosContainer);
}

void Transformation_Scale::OnCreate() {
  if (m_HasPostTransfos) m_PostTransfos = Collect(m_PostTransfosContainer.Get());
}

void Transformation_Scale::Play(bool _Immediate) {
  // Played before its object was ever active: the creation hook has not collected them yet.
  if (m_HasPostTransfos && !IsCreated()) m_PostTransfos = Collect(m_PostTransfosContainer.Get());
  if (IsImmediate(_Immediate)) {
    ApplyEnd();
    if (m_HasPostTransfos) PlayAll(m_PostTransfos, true);
    return;
  }
  m_StartScales.clear();
  // Without m_HasOld the blend starts at the current scale, so a replay in mid-animation goes on
  // from what is shown.
  for (const eng::Ref<eng::Object>& o : m_Transforms)
    m_StartScales.push_back(m_HasOld || !o ? m_OldScale : o->GetTransform().LocalScale());
  StartTimed(m_Duration);
}

void Transformation_Scale::ApplyAt(float _T) {
  // Limits the blend to the two scales: from 0.5 to 1, a curve value of 0.5 gives 0.75, and 1.3
  // stops at 1.
  const float k = std::clamp(m_Curve.Evaluate(_T), 0.0f, 1.0f);
  for (std::size_t i = 0; i < m_Transforms.size(); ++i)
    if (eng::Object* o = m_Transforms[i].Get()) o->GetTransform().SetLocalScale(glm::mix(m_StartScales[i], m_ToScale, k));
}

void Transformation_Scale::ApplyEnd() {
  for (const eng::Ref<eng::Object>& o : m_Transforms)
    if (o) o->GetTransform().SetLocalScale(m_ToScale);
}

// Also reached when StartTimed finds the object inactive; a Stop before the end leaves the post
// transformations unplayed.
void Transformation_Scale::OnAnimatedEnd() {
  if (m_HasPostTransfos) PlayAll(m_PostTransfos, false);
}

}  // namespace game
