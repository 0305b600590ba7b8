/*
 * Scales an object in a repeating cycle measured from a stored start time. Playing and stopping
 * both capture the resting scale first and then reset to it, and ticks compute each scale from
 * that value rather than from the previous one, so errors do not build up.
 */
#include "game/framework/feedback/effects/Pulse.h"

#include <algorithm>

#include <glm/common.hpp>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"

namespace game {

ENG_COMPONENT(Pulse);

void Pulse::BindFields(eng::Fields<Pulse>& f) {
  f("m_PulseDuration", &Pulse::m_PulseDuration).Range(0, 60);
  f("m_PulseFactor", &Pulse::m_PulseFactor).Range(0, 100);
  f("m_PulseCurve", &Pulse::m_PulseCurve);
  f("m_PulseOnEnable", &Pulse::m_PulseOnEnable);
}

void Pulse::CaptureStartScale() {
  if (m_IsInit) return;
  m_StartScale = GetTransform().LocalScale();
  m_IsInit = true;
}

void Pulse::PlayPulse() {
  CaptureStartScale();
  m_IsPulsing = true;
  m_Time = GetTime().Now();
  GetTransform().SetLocalScale(m_StartScale);
}

void Pulse::StopPulse() {
  CaptureStartScale();
  m_IsPulsing = false;
  GetTransform().SetLocalScale(m_StartScale);
}

void Pulse::OnActivate() {
  if (m_PulseOnEnable) PlayPulse();
}

void Pulse::OnDeactivate() {
  if (m_PulseOnEnable) StopPulse();
}

void Pulse::OnTick() {
  if (!m_IsPulsing) return;
  const double now = GetTime().Now();
  // A cycle of zero length or less is always at its end.
  float u = m_PulseDuration > 0 ? static_cast<float>((now - m_Time) / m_PulseDuration) : 1.f;
  // The next cycle starts from now, while this tick still shows the end of the curve.
  if (u >= 1) m_Time = now;
  u = std::clamp(u, 0.f, 1.f);
  // With a factor of 1.2, a curve value of 0.5 gives 1.1 times the resting scale.
  GetTransform().SetLocalScale(m_StartScale * glm::mix(1.f, m_PulseFactor, m_PulseCurve.Evaluate(u)));
}

}  // namespace game
