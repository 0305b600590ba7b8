/*
 * Counts a random delay down on each tick, fires the animator trigger when it runs out and draws
 * the next delay. The animator is looked up on the same object if none is bound.
 */
#include "game/framework/feedback/effects/PlayEffect.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"

namespace game {

ENG_COMPONENT(PlayEffect);

void PlayEffect::BindFields(eng::Fields<PlayEffect>& f) {
  f("m_Animator", &PlayEffect::m_Animator);
  f("m_Speed", &PlayEffect::m_Speed).Range(0, 100);
  f("m_LaunchDelayRange", &PlayEffect::m_LaunchDelayRange);
  f("m_Trigger", &PlayEffect::m_Trigger);
}

float PlayEffect::DrawDelay() {
  // The two ends may come in either order: {5, 2} draws from the same range as {2, 5}.
  const float lo = std::min(m_LaunchDelayRange.x, m_LaunchDelayRange.y);
  const float hi = std::max(m_LaunchDelayRange.x, m_LaunchDelayRange.y);
  return GetRandom().Range(lo, hi);
}

void PlayEffect::OnCreate() {
  if (!m_Animator) m_Animator.Reset(GetObject().GetComponent<eng::Animator>());
  if (!m_Animator) eng::Log::Warning("PlayEffect " + GetObject().Path() + ": no animator to play '" + m_Trigger + "'");
  m_LaunchDelay = DrawDelay();
  // The speed is handed over once, at creation; changing m_Speed later has no effect on the
  // animator.
  if (eng::Animator* animator = m_Animator.Get()) animator->SetSpeed(m_Speed);
}

void PlayEffect::OnTick() {
  m_LaunchDelay -= GetTime().Delta();
  if (m_LaunchDelay > 0) return;
  if (eng::Animator* animator = m_Animator.Get()) animator->SetTrigger(m_Trigger);
  // The new delay starts from scratch, so any overshoot below zero is dropped and at most one
  // trigger fires per tick.
  m_LaunchDelay = DrawDelay();
}

}  // namespace game
