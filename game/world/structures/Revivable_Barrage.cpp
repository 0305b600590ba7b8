/*
 * Clears a rock barrier in step with the payment, then opens the path. OnTick polls the payment
 * progress and launches a RemoveRock routine for each share reached, with m_CurrentStone
 * remembering which rock is next. Validate ends that phase: it lifts the blocker and starts
 * RemoveLastRocks. RefreshState brings an already repaired barrage to the same end state without
 * animation.
 */
#include "game/world/structures/Revivable_Barrage.h"

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/data/Fields.h"
#include "engine/nav/NavBlocker.h"
#include "game/ads/AdManager.h"
#include "game/economy/grinding/GrindableManager.h"
#include "game/economy/needs/NeedCurrency.h"
#include "game/framework/DVR.h"
#include "game/framework/helpers/TimedProgress.h"

namespace game {

ENG_COMPONENT(Revivable_Barrage);

void Revivable_Barrage::BindFields(eng::Fields<Revivable_Barrage>& f) {
  Revivable_Repairable::BindFields(f);
  f("m_Blocker", &Revivable_Barrage::m_Blocker);
  f("m_ToRemoveWhileSending", &Revivable_Barrage::m_ToRemoveWhileSending);
  f("m_LastRockToRemove", &Revivable_Barrage::m_LastRockToRemove);
  f("m_MoveDuration", &Revivable_Barrage::m_MoveDuration);
  f("m_MoveCurve", &Revivable_Barrage::m_MoveCurve);
  f("m_ScaleCurve", &Revivable_Barrage::m_ScaleCurve);
  f("m_DelayBetweenLastRocksToRemove", &Revivable_Barrage::m_DelayBetweenLastRocksToRemove);
}

void Revivable_Barrage::OnCreate() {
  Revivable_Repairable::OnCreate();
  // The extra share keeps the last rock from leaving exactly at full payment: three rocks give
  // 0.25 each, so they go at 0.25, 0.5 and 0.75.
  m_PercentPerStone = 1.f / float(m_ToRemoveWhileSending.size() + 1);
  m_CurrentStone = 1;
  if (GrindableManager* grindables = GrindableManager::Instance()) grindables->RegisterRevivableRepairable(*this);
}

// Each rock leaves once its share of the price is paid; several can leave in one frame when a
// big payment lands at once.
void Revivable_Barrage::OnTick() {
  const NeedCurrency* need = m_NeedCurrency.Get();
  if (IsRepaired() || !need) return;
  const float progress = need->GetProgression();
  // m_CurrentStone counts from 1. With three rocks, a jump to 0.6 frees rocks 1 and 2 and stops at
  // 3, which waits for 0.75. At full progress the size test is what ends the loop and keeps the
  // index in range.
  while (progress >= m_PercentPerStone * float(m_CurrentStone) &&
         m_CurrentStone - 1 < int(m_ToRemoveWhileSending.size())) {
    if (eng::Object* rock = m_ToRemoveWhileSending[std::size_t(m_CurrentStone - 1)].Get()) StartRemoving(*rock);
    // Advances even when the slot holds no rock, so an empty entry uses up its share and cannot
    // stall the loop.
    ++m_CurrentStone;
  }
}

// The routine gets a Ref, not the bare reference, because it outlives this call and the rock may
// be destroyed while it waits.
void Revivable_Barrage::StartRemoving(eng::Object& _Rock) { StartRoutine(RemoveRock(eng::Ref<eng::Object>(&_Rock))); }

// The rock shrinks to nothing while it rises above its place.
eng::Routine Revivable_Barrage::RemoveRock(eng::Ref<eng::Object> _Rock) {
  eng::Object* rock = _Rock.Get();
  if (!rock) co_return;
  const glm::vec3 fromScale = rock->GetTransform().LocalScale();
  const glm::vec3 fromPosition = rock->GetTransform().LocalPosition();
  const glm::vec3 toPosition = fromPosition + glm::vec3(0, c_RockFlightHeight, 0);
  for (float t = 0; t < 1;) {
    t = TimedProgress::Advance(t, GetTime().Delta(), m_MoveDuration);
    // Looked up again after each wait; a rock destroyed in between ends the routine quietly.
    rock = _Rock.Get();
    if (!rock) co_return;
    const float k = TimedProgress::Clamp01(t);
    rock->GetTransform().SetLocalScale(glm::mix(fromScale, glm::vec3(0), m_ScaleCurve.Evaluate(k)));
    rock->GetTransform().SetLocalPosition(glm::mix(fromPosition, toPosition, m_MoveCurve.Evaluate(k)));
    co_await eng::NextFrame{};
  }
  if ((rock = _Rock.Get())) rock->SetActive(false);
}

eng::Routine Revivable_Barrage::RemoveLastRocks() {
  for (std::size_t i = 0; i < m_LastRockToRemove.size(); ++i) {
    // The first rock leaves at once and only the later ones wait: at 0.25 s, three rocks start at
    // about 0, 0.25 and 0.5 s.
    if (i > 0) co_await eng::WaitSeconds{m_DelayBetweenLastRocksToRemove};
    if (eng::Object* rock = m_LastRockToRemove[i].Get()) StartRemoving(*rock);
  }
  // Switches off paid rocks still in flight or never launched, since OnTick stops once repaired.
  // The last rocks are not in this list, so their flights go on.
  Hide(m_ToRemoveWhileSending);
}

void Revivable_Barrage::SetBlockerEnabled(bool _Enabled) {
  if (eng::NavBlocker* blocker = m_Blocker.Get()) blocker->SetEnabled(_Enabled);
}

void Revivable_Barrage::Hide(const std::vector<eng::Ref<eng::Object>>& _Rocks) {
  for (const eng::Ref<eng::Object>& rock : _Rocks)
    if (eng::Object* r = rock.Get()) r->SetActive(false);
}

void Revivable_Barrage::Validate() {
  Revivable_Repairable::Validate();
  // Opening a way is a natural break: the next full-screen advert waits its whole delay again.
  if (DVR::IF_BRIDGE_BUILT_INTERSTITIAL_TIMER_CUT.Get())
    if (AdManager* ads = AdManager::Instance()) ads->ResetFSDelay();
  // The way opens right away, while the last rocks are still leaving.
  SetBlockerEnabled(false);
  StartRoutine(RemoveLastRocks());
}

void Revivable_Barrage::RefreshState() {
  Revivable_Repairable::RefreshState();
  if (!IsRepaired()) return;
  SetBlockerEnabled(false);
  Hide(m_ToRemoveWhileSending);
  Hide(m_LastRockToRemove);
}

}  // namespace game
