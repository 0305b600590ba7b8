/*
 * Drives a guard's floating bar through two references, one for its alpha and one for its fill.
 * Setters skip a reference that is empty and getters answer 0 for it, so callers need not check
 * the bar's parts.
 */
#include "game/combat/LifeBar.h"

#include <cmath>

#include "engine/core/MathUtil.h"
#include "engine/data/Fields.h"
#include "engine/ui/Fader.h"
#include "engine/ui/UiImage.h"

namespace game {

ENG_COMPONENT(LifeBar);

void LifeBar::BindFields(eng::Fields<LifeBar>& f) {
  FollowCamera::BindFields(f);
  f("m_CanvasGroup", &LifeBar::m_CanvasGroup);
  f("m_LifeFill", &LifeBar::m_LifeFill);
  f("m_CamLocalPos", &LifeBar::m_CamLocalPos);
  f("m_CamOffsets", &LifeBar::m_CamOffsets);
}

void LifeBar::OnCreate() {
  FollowCamera::OnCreate();
  // Passes on the two placement fields, after the base class has done its own creation.
  Init(m_CamLocalPos, m_CamOffsets);
}

void LifeBar::SetVisible(bool _Visible) { SetAlpha(_Visible ? 1.f : 0.f); }

void LifeBar::SetAlpha(float _Alpha) {
  if (eng::ui::Fader* group = m_CanvasGroup.Get()) group->m_Alpha = eng::Clamp01(_Alpha);
}

void LifeBar::SetFillAmount(float _Fill) {
  // NaN is caught before the clamp because every ordering comparison with it is false, so it could
  // slip through.
  if (eng::ui::UiImage* fill = m_LifeFill.Get()) fill->SetFillAmount(std::isnan(_Fill) ? 0.f : eng::Clamp01(_Fill));
}

float LifeBar::GetAlpha() const {
  const eng::ui::Fader* group = m_CanvasGroup.Get();
  return group ? group->m_Alpha : 0.f;
}

float LifeBar::GetFillAmount() const {
  const eng::ui::UiImage* fill = m_LifeFill.Get();
  return fill ? fill->FillAmount() : 0.f;
}

}  // namespace game
