/*
 * Builds a bridge without payment, from one of two triggers chosen by m_UnlockedByBubble: a bubble
 * reaching its level, or the bridge's own revival. Every trigger checks m_IsRepaired and ends in
 * Repair, which finishes at once or runs BuildRoutine first. Both ways end in Finish, which lifts
 * the blocker and shows the full deck.
 */
#include "game/world/structures/Revivable_NewBridge.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/data/Fields.h"
#include "engine/nav/NavBlocker.h"
#include "game/framework/helpers/TimedProgress.h"
#include "game/world/bubbles/BubbleSpot.h"

namespace game {

ENG_COMPONENT(Revivable_NewBridge);

void Revivable_NewBridge::BindFields(eng::Fields<Revivable_NewBridge>& f) {
  Revivable::BindFields(f);
  f("m_Blocker", &Revivable_NewBridge::m_Blocker);
  f("m_Animator", &Revivable_NewBridge::m_Animator);
  f("m_LeftPart", &Revivable_NewBridge::m_LeftPart);
  f("m_CompletionFX", &Revivable_NewBridge::m_CompletionFX);
  f("m_UnlockedByBubble", &Revivable_NewBridge::m_UnlockedByBubble);
  f("m_Bubble", &Revivable_NewBridge::m_Bubble);
  f("m_BubbleStepIndex", &Revivable_NewBridge::m_BubbleStepIndex).Range(0, 100);
}

void Revivable_NewBridge::OnCreate() {
  Revivable::OnCreate();
  if (eng::Animator* animator = m_Animator.Get()) animator->SetSpeed(0);
  if (eng::Object* left = m_LeftPart.Get()) left->GetTransform().SetLocalScale(glm::vec3(0));
  ScrubConstruct(0);
  // A bridge built by its own revival needs no bubble, so it connects to nothing.
  if (!m_UnlockedByBubble) return;
  BubbleSpot* bubble = m_Bubble.Get();
  if (!bubble) {
    eng::Log::Error("Revivable_NewBridge " + GetObject().Path() + ": m_UnlockedByBubble is set but m_Bubble is empty; it is never built");
    return;
  }
  m_InflateConnection = bubble->onInflate.Connect(*this, [this](int) {
    // The number sent with the signal is ignored; BubbleReached reads the bubble itself, so the
    // live and load paths share one rule.
    if (!m_IsRepaired && BubbleReached()) Repair(false);
  });
}

void Revivable_NewBridge::OnBegin() { RepairIfBubbleReached(); }

void Revivable_NewBridge::OnTeardown() {
  m_InflateConnection.Disconnect();
  Revivable::OnTeardown();
}

// The bubbles read their saved levels while the planet loads; the outline's call comes after.
void Revivable_NewBridge::Init(bool _IsRevived) {
  Revivable::Init(_IsRevived);
  RepairIfBubbleReached();
}

void Revivable_NewBridge::Revive(bool _Immediate) {
  Revivable::Revive(_Immediate);
  // Reviving a bridge that waits for a bubble does not build it.
  if (!m_UnlockedByBubble && !m_IsRepaired) Repair(_Immediate);
}

bool Revivable_NewBridge::BubbleReached() const {
  const BubbleSpot* bubble = m_Bubble.Get();
  // A higher level counts too: with m_BubbleStepIndex 2, levels 2 and 3 build it and level 1 does
  // not.
  return bubble && bubble->IsInflated() && bubble->GetInflateLevel() >= m_BubbleStepIndex;
}

void Revivable_NewBridge::RepairIfBubbleReached() {
  if (m_UnlockedByBubble && !m_IsRepaired && BubbleReached()) Repair(true);
}

void Revivable_NewBridge::Repair(bool _Immediate) {
  // Set before the animation starts, so another trigger during the build cannot start it again.
  // IsRepaired is therefore already true while the blocker still stands.
  m_IsRepaired = true;
  if (_Immediate) {
    Finish();
    return;
  }
  StopRoutine(m_BuildRoutine);
  m_BuildRoutine = StartRoutine(BuildRoutine());
}

eng::Routine Revivable_NewBridge::BuildRoutine() {
  for (float t = 0; t < 1; t = TimedProgress::Advance(t, GetTime().Delta(), c_BuildDuration)) {
    ScrubConstruct(TimedProgress::Clamp01(t));
    co_await eng::NextFrame{};
  }
  // The loop ends without drawing the full deck; Finish sets that last pose.
  Finish();
}

void Revivable_NewBridge::Finish() {
  if (eng::NavBlocker* blocker = m_Blocker.Get()) blocker->SetEnabled(false);
  ScrubConstruct(1);
}

void Revivable_NewBridge::ScrubConstruct(float _NormalizedTime) {
  if (eng::Animator* animator = m_Animator.Get()) animator->Play(c_ConstructState, 0, _NormalizedTime);
}

}  // namespace game
