/*
 * Spins an arrow model and makes it blink at intervals. OnTick turns the model and counts the time
 * between blinks, then hands over to the Blink routine, which fades the materials through
 * SetAlpha; while that routine runs, the timer stands still.
 */
#include "game/missions/ui/GoalArrow.h"

#include <cmath>

#include <glm/common.hpp>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Fields.h"
#include "engine/render/MeshRenderer.h"

namespace game {

ENG_COMPONENT(GoalArrow);

void GoalArrow::BindFields(eng::Fields<GoalArrow>& f) {
  f("m_ModelTr", &GoalArrow::m_ModelTr);
  f("m_ModelRenderers", &GoalArrow::m_ModelRenderers);
  f("m_BlinkDelay", &GoalArrow::m_BlinkDelay).Range(0, 600);
  f("m_BlinkNb", &GoalArrow::m_BlinkNb).Range(0, 100);
  f("m_BlinkDuration", &GoalArrow::m_BlinkDuration).Range(0, 60);
  f("m_BlinkCurve", &GoalArrow::m_BlinkCurve);
  f("m_RotSpeed", &GoalArrow::m_RotSpeed).Range(-3600, 3600);
}

void GoalArrow::OnTick() {
  const float dt = GetTime().Delta();
  if (eng::Object* model = m_ModelTr.Get()) {
    // The remainder keeps the angle small over a long run: 350 degrees plus 90 degrees a second
    // for 0.5 s gives 395, stored as 35.
    m_Angle = std::fmod(m_Angle + m_RotSpeed * dt, 360.f);
    model->GetTransform().SetLocalEulerAngles(glm::vec3(0, m_Angle, 0));
  }
  if (m_Blinking.IsRunning()) return;
  m_Time += dt;
  if (m_Time > m_BlinkDelay) {
    // Starting below zero lengthens the next wait: with a delay of 2 and a duration of 0.4, the
    // next blink starts about 2.4 s after this one ends.
    m_Time = -m_BlinkDuration;
    m_Blinking = StartRoutine(Blink(this));
  }
}

eng::Routine GoalArrow::Blink(GoalArrow* _Self) {
  for (int i = 0; static_cast<float>(i) < _Self->m_BlinkNb; ++i) {
    // The first half fades from 0.1 up to 1 and the second back down, each taking half the
    // duration, so a blink opens with a jump to nearly clear.
    for (int half = 0; half < 2; ++half) {
      const float from = half == 0 ? 0.1f : 1.f;
      const float to = half == 0 ? 1.f : 0.1f;
      const float duration = _Self->m_BlinkDuration * 0.5f;
      float t = 0;
      do {
        // A duration of 0 avoids the division and finishes each half in a single frame.
        t = duration > 0 ? t + _Self->GetTime().Delta() / duration : 1.f;
        _Self->SetAlpha(glm::mix(from, to, _Self->m_BlinkCurve.Evaluate(glm::clamp(t, 0.f, 1.f))));
        co_await eng::NextFrame{};
      } while (t < 1);
    }
  }
  // The last half ends near 0.1, so full opacity has to be put back.
  _Self->SetAlpha(1);
}

void GoalArrow::SetAlpha(float _Alpha) {
  m_Alpha = glm::clamp(_Alpha, 0.f, 1.f);
  for (const eng::Ref<eng::MeshRenderer>& ref : m_ModelRenderers)
    if (eng::MeshRenderer* renderer = ref.Get())
      for (std::size_t slot = 0; slot < renderer->MaterialCount(); ++slot)
        renderer->OwnMaterial(slot).SetColor("_Color", glm::vec4(1, 1, 1, m_Alpha));
}

}  // namespace game
