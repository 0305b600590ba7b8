/*
 * Shows and hides a text bubble through the alpha of one fader: creation sets it to 0, and Show
 * and Hide each put a new fade in place of the running one. Either reference may be empty, and
 * then the text or the alpha is simply not written.
 */
#include "game/economy/needs/WorldBuildingInfoBuble.h"

#include <algorithm>

#include "engine/core/MathUtil.h"
#include "engine/core/Time.h"
#include "engine/data/Fields.h"
#include "engine/ui/Fader.h"
#include "engine/ui/Label.h"

namespace game {

ENG_COMPONENT(WorldBuildingInfoBuble);

void WorldBuildingInfoBuble::BindFields(eng::Fields<WorldBuildingInfoBuble>& f) {
  FollowCamera::BindFields(f);
  f("m_InfoText", &WorldBuildingInfoBuble::m_InfoText);
  f("m_Group", &WorldBuildingInfoBuble::m_Group);
}

void WorldBuildingInfoBuble::OnCreate() {
  FollowCamera::OnCreate();
  if (eng::ui::Fader* group = m_Group.Get()) group->m_Alpha = 0;
  m_BaseScale = GetTransform().LocalScale();
}

void WorldBuildingInfoBuble::OnCameraZoomFactorChanged(float _ZoomFactor) {
  FollowCamera::OnCameraZoomFactorChanged(_ZoomFactor);
  // Multiplies the scale kept at creation, not the current one, so repeated zoom changes don't
  // compound.
  GetTransform().SetLocalScale(m_BaseScale * _ZoomFactor);
}

void WorldBuildingInfoBuble::SetText(const std::string& _Text) {
  if (eng::ui::Label* label = m_InfoText.Get()) label->SetText(_Text);
}

void WorldBuildingInfoBuble::Show() {
  // An unfinished fade would otherwise go on writing the same alpha as the new one.
  StopAllRoutines();
  StartRoutine(Fade(0, 1));
}

void WorldBuildingInfoBuble::Hide() {
  StopAllRoutines();
  StartRoutine(Fade(1, 0));
}

float WorldBuildingInfoBuble::GetAlpha() const {
  const eng::ui::Fader* group = m_Group.Get();
  return group ? group->m_Alpha : 0.0f;
}

eng::Routine WorldBuildingInfoBuble::Fade(float _From, float _To) {
  float t = 0;
  while (t < 1) {
    // Linear in time: with frames of 0.1 s, t goes to 0.5 and then 1, and the loop ends after two
    // writes.
    t += GetTime().Delta() / c_FadeDuration;
    if (eng::ui::Fader* group = m_Group.Get()) group->m_Alpha = eng::Lerp(_From, _To, t);
    co_await eng::NextFrame{};
  }
}

}  // namespace game
