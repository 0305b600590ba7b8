/*
 * Keeps a bridge's deck in step with its payment. The need's onChanged signal drives
 * ScrubConstruct, so no tick is needed. Validate and RefreshState both go through Refresh, which
 * either shows the paid share or lifts the blocker and shows the whole deck.
 */
#include "game/world/structures/Revivable_Bridge.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/data/Template.h"
#include "engine/nav/NavBlocker.h"
#include "game/economy/grinding/GrindableManager.h"
#include "game/economy/needs/NeedCurrency.h"

namespace game {

ENG_COMPONENT(Revivable_Bridge);

void Revivable_Bridge::BindFields(eng::Fields<Revivable_Bridge>& f) {
  Revivable_Repairable::BindFields(f);
  f("m_Blocker", &Revivable_Bridge::m_Blocker);
  f("m_Animator", &Revivable_Bridge::m_Animator);
  f("m_LeftPart", &Revivable_Bridge::m_LeftPart);
  f("m_CompletionFX", &Revivable_Bridge::m_CompletionFX);
}

void Revivable_Bridge::OnCreate() {
  Revivable_Repairable::OnCreate();
  // At speed zero the animator does not advance by itself, so the deck stays where ScrubConstruct
  // last put it.
  if (eng::Animator* animator = m_Animator.Get()) animator->SetSpeed(0);
  if (eng::Object* left = m_LeftPart.Get()) left->GetTransform().SetLocalScale(glm::vec3(0));
  if (GrindableManager* grindables = GrindableManager::Instance()) grindables->RegisterRevivableRepairable(*this);
  if (NeedCurrency* need = m_NeedCurrency.Get())
    m_NeedChangedConnection = need->onChanged.Connect(*this, [this] { ScrubConstruct(PaymentProgress()); });
  // Until revived or paid the deck shows how much of it is paid: nothing on a new planet.
  ScrubConstruct(PaymentProgress());
}

void Revivable_Bridge::OnTeardown() {
  // Cut before the base tears down, so a late payment change cannot call back into a
  // half-dismantled bridge.
  m_NeedChangedConnection.Disconnect();
  Revivable_Repairable::OnTeardown();
}

float Revivable_Bridge::PaymentProgress() const {
  const NeedCurrency* need = m_NeedCurrency.Get();
  // Without a need the deck stays at its start, as if nothing were paid.
  return need ? need->GetProgression() : 0.f;
}

void Revivable_Bridge::ScrubConstruct(float _NormalizedTime) {
  if (eng::Animator* animator = m_Animator.Get()) animator->Play(c_ConstructState, 0, _NormalizedTime);
}

void Revivable_Bridge::Refresh() {
  if (!IsRepaired()) {
    ScrubConstruct(PaymentProgress());
    return;
  }
  if (eng::NavBlocker* blocker = m_Blocker.Get()) blocker->SetEnabled(false);
  // Uses a fixed 1 rather than the need's progress, so a repaired bridge is whole whatever the
  // need reports.
  ScrubConstruct(1);
}

// The completion burst marks the moment it is paid; a reload shows the bridge built, quietly.
void Revivable_Bridge::Validate() {
  Revivable_Repairable::Validate();
  Refresh();
  // glm takes w first, so this is the identity rotation: the burst does not turn with the bridge.
  if (m_CompletionFX) GetWorld().Instantiate(*m_CompletionFX, GetTransform().Position(), glm::quat(1, 0, 0, 0));
}

void Revivable_Bridge::RefreshState() {
  Revivable_Repairable::RefreshState();
  Refresh();
}

}  // namespace game
