/*
 * Runs one marker's fades and turns its arrow. Show and Hide act only on a change of state and
 * hand over to Fade, which records the target and duration and replaces the running routine, so a
 * single routine writes the alpha. The recorded pair is what lets OnActivate restart a fade that
 * was cut short.
 */
#include "game/framework/feedback/markers/ScreenMarker.h"

#include <algorithm>

#include <glm/common.hpp>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/ui/Fader.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"

namespace game {

ENG_COMPONENT(ScreenMarker);

void ScreenMarker::BindFields(eng::Fields<ScreenMarker>& f) {
  f("m_RectTransform", &ScreenMarker::m_RectTransform);
  f("m_CanvasGroup", &ScreenMarker::m_CanvasGroup);
  f("m_PictoTr", &ScreenMarker::m_PictoTr);
  f("m_PictoIcon", &ScreenMarker::m_PictoIcon);
}

void ScreenMarker::OnCreate() {
  // References set in the data win; only missing ones are looked up on the marker's own object.
  if (!m_RectTransform) m_RectTransform.Reset(GetObject().GetComponent<eng::ui::UiRect>());
  if (!m_CanvasGroup) m_CanvasGroup.Reset(GetObject().GetComponent<eng::ui::Fader>());
}

void ScreenMarker::Init(const glm::vec3& _Position) {
  m_TargetPos = _Position;
  m_FadeTarget = 0;
  if (eng::ui::Fader* group = m_CanvasGroup.Get()) group->m_Alpha = 0;
}

float ScreenMarker::Alpha() const {
  const eng::ui::Fader* group = m_CanvasGroup.Get();
  // A marker without a fader counts as fully opaque.
  return group ? group->m_Alpha : 1.f;
}

void ScreenMarker::SetPictoIcon(const std::string& _Icon) {
  if (eng::ui::UiImage* icon = m_PictoIcon.Get()) icon->SetSprite(_Icon);
}

void ScreenMarker::SetArrowRotation(float _Degrees) {
  if (eng::ui::UiRect* rect = m_RectTransform.Get()) rect->m_Rotation = _Degrees;
  // The opposite turn cancels the arrow's on an icon parented to it: 30 and -30 leave it level.
  if (eng::ui::UiRect* picto = m_PictoTr.Get()) picto->m_Rotation = -_Degrees;
}

void ScreenMarker::Show(float _Duration) {
  if (m_IsActive) return;
  m_IsActive = true;
  Fade(1, _Duration);
}

void ScreenMarker::Hide(float _Duration) {
  if (!m_IsActive) return;
  m_IsActive = false;
  Fade(0, _Duration);
}

// The manager hides the marker's object while its target is on screen, which stops a fade half
// way; the fade takes up again from where it stopped when the object shows again.
void ScreenMarker::OnActivate() {
  // The restarted fade takes the full duration again, even if only half of the alpha change is
  // left.
  if (!m_LerpAlphaRoutine.IsRunning() && Alpha() != m_FadeTarget) Fade(m_FadeTarget, m_FadeDuration);
}

void ScreenMarker::Fade(float _Target, float _Duration) {
  m_FadeTarget = _Target;
  m_FadeDuration = _Duration;
  StopRoutine(m_LerpAlphaRoutine);
  m_LerpAlphaRoutine = StartRoutine(LerpAlpha(this, _Target, _Duration));
}

eng::Routine ScreenMarker::LerpAlpha(ScreenMarker* _Self, float _Target, float _Duration) {
  eng::ui::Fader* group = _Self->m_CanvasGroup.Get();
  if (!group) co_return;
  // Starting from the current alpha lets a Hide during a fade-in continue without a jump.
  const float start = group->m_Alpha;
  // With a duration of 0.5 and frames of 0.25 the alpha is written at t = 0 and t = 0.5, then set
  // exactly to the target after the loop.
  float t = 0;
  while (t < 1) {
    group->m_Alpha = glm::mix(start, _Target, std::clamp(t, 0.f, 1.f));
    // A fade of zero length or less ends on the next step.
    t = _Duration > 0 ? t + _Self->GetTime().Delta() / _Duration : 1.f;
    co_await eng::WaitEndOfFrame{};
    // The fader may have gone during the wait, so it is fetched again before each write.
    if (!(group = _Self->m_CanvasGroup.Get())) co_return;
  }
  group->m_Alpha = _Target;
}

}  // namespace game
