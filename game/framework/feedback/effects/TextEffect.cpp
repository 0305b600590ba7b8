/*
 * Plays a floating text once and then destroys its object. The Play overloads chain from colour to
 * text to the parameterless one, which starts a single routine. That routine drives height, size
 * and alpha from one progress value, and the zoom callback feeds it through m_CameraZoomFactor.
 */
#include "game/framework/feedback/effects/TextEffect.h"

#include <algorithm>

#include <glm/common.hpp>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/ui/Label.h"
#include "game/player/camera/MainCamera.h"

namespace game {

ENG_COMPONENT(TextEffect);

void TextEffect::BindFields(eng::Fields<TextEffect>& f) {
  FollowCamera::BindFields(f);
  f("m_Text", &TextEffect::m_Text);
  f("m_Offsets", &TextEffect::m_Offsets);
  f("m_Duration", &TextEffect::m_Duration).Range(0, 60);
  f("m_Height", &TextEffect::m_Height);
  f("m_HeightCurve", &TextEffect::m_HeightCurve);
  f("m_SizeCurve", &TextEffect::m_SizeCurve);
  f("m_AlphaCurve", &TextEffect::m_AlphaCurve);
}

void TextEffect::OnCreate() {
  FollowCamera::OnCreate();
  if (!m_Text)
    eng::Log::Error("TextEffect " + GetObject().Path() + ": m_Text is not set; the effect shows nothing");
}

void TextEffect::Play(const std::string& _Value, const glm::vec4& _Color) {
  if (eng::ui::Label* text = m_Text.Get()) text->SetColor(_Color);
  Play(_Value);
}

void TextEffect::Play(const std::string& _Value) {
  if (eng::ui::Label* text = m_Text.Get()) text->SetText(_Value);
  Play();
}

void TextEffect::Play() {
  Init(GetTransform().LocalPosition(), m_Offsets);
  // A replay must end the earlier routine first, or both would drive the same label and the older
  // one would destroy the object early.
  StopRoutine(m_PlayRoutine);
  m_PlayRoutine = StartRoutine(PlayRoutine(this));
  // Nothing runs on a hidden object: an effect that cannot play leaves at once.
  if (!m_PlayRoutine.IsRunning()) GetWorld().Destroy(GetObject());
}

eng::Routine TextEffect::PlayRoutine(TextEffect* _Self) {
  _Self->m_CameraZoomFactor = _Self->m_MainCamera ? _Self->m_MainCamera->GetZoomFactor() : 1.f;
  // Taken once before the loop, because each step writes the local scale and multiplying the
  // current value would compound.
  const glm::vec3 baseScale = _Self->GetTransform().LocalScale();
  float t = 0;
  while (true) {
    // A duration of zero or less is instant; curves only ever see 0..1.
    t = _Self->m_Duration > 0 ? t + _Self->GetTime().Delta() / _Self->m_Duration : 1.f;
    const float u = std::clamp(t, 0.f, 1.f);
    // The rise goes into the inherited offset rather than the position: an offset of 20 and a
    // height of 100 give 70 with the curve at 0.5.
    _Self->m_UIOffsets.y = _Self->m_Offsets.y + glm::mix(0.f, _Self->m_Height, _Self->m_HeightCurve.Evaluate(u));
    // The size starts at a hundredth rather than zero when its curve starts at 0.
    _Self->GetTransform().SetLocalScale(baseScale * glm::mix(0.01f, 1.f, _Self->m_SizeCurve.Evaluate(u)) *
                                        _Self->m_CameraZoomFactor);
    if (eng::ui::Label* text = _Self->m_Text.Get())
      text->SetAlpha(std::clamp(glm::mix(0.f, 1.f, _Self->m_AlphaCurve.Evaluate(u)), 0.f, 1.f));
    // Waiting before the end check keeps the final pose up until the next frame.
    co_await eng::NextFrame{};
    if (t >= 1) break;
  }
  _Self->GetWorld().Destroy(_Self->GetObject());
}

void TextEffect::OnCameraZoomFactorChanged(float _ZoomFactor) {
  FollowCamera::OnCameraZoomFactorChanged(_ZoomFactor);
  // The running routine reads this on its next step, so a zoom during the flight resizes the text.
  m_CameraZoomFactor = _ZoomFactor;
}

}  // namespace game
