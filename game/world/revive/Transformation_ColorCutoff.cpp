/*
 * Drives one material float on a list of renderers, from 0 at creation to 1 at the end of a play.
 * The immediate play and the steps called by the timed base all write through SetCutoff, which
 * skips missing renderers.
 */
#include "game/world/revive/Transformation_ColorCutoff.h"

#include "engine/data/Fields.h"
#include "engine/render/MeshRenderer.h"

namespace game {

ENG_COMPONENT(Transformation_ColorCutoff);

void Transformation_ColorCutoff::BindFields(eng::Fields<Transformation_ColorCutoff>& f) {
  Transformation::BindFields(f);
  f("m_Renderers", &Transformation_ColorCutoff::m_Renderers);
  f("m_AnimDuration", &Transformation_ColorCutoff::m_AnimDuration).Range(0, 3600);
  f("m_AnimCurve", &Transformation_ColorCutoff::m_AnimCurve);
}

void Transformation_ColorCutoff::OnCreate() { SetCutoff(0); }

void Transformation_ColorCutoff::Play(bool _Immediate) {
  if (IsImmediate(_Immediate)) {
    SetCutoff(1);
    return;
  }
  StartTimed(m_AnimDuration);
}

// The curve value is used as it is: a designer curve may overshoot for a flash past the top.
void Transformation_ColorCutoff::ApplyAt(float _T) { SetCutoff(m_AnimCurve.Evaluate(_T)); }

// Sets 1 even when the curve finishes elsewhere, say at 1.2, so an animated play settles on the
// same value as an immediate one.
void Transformation_ColorCutoff::ApplyEnd() { SetCutoff(1); }

void Transformation_ColorCutoff::SetCutoff(float _Value) {
  for (const eng::Ref<eng::MeshRenderer>& r : m_Renderers)
    if (r) r->OwnMaterial().SetFloat(c_ParameterName, _Value);
}

}  // namespace game
