/*
 * Wears a resource down stage by stage and grows it back later. GrindHit counts blows against the
 * current stage, pays its reward and moves m_StepIndex on until the last, depleted stage. Each
 * counted hit also restarts a clock that OnTick watches, and Respawn returns to stage 0 when it
 * has run out. The revivable's signal sets m_IsActive, which CanBeGrinded reports; GrindHit itself
 * tests only the stage, so a grinder asks CanBeGrinded first. Pulses and reward jumps run as
 * routines beside this state and never change it.
 */
#include "game/economy/grinding/GrindCurrency.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/data/Template.h"
#include "engine/nav/NavBlocker.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/TriggerVolume.h"
#include "game/bonus/BonusManager.h"
#include "game/economy/currency/Currency.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/economy/grinding/GrindableManager.h"
#include "game/world/level/Level.h"
#include "game/player/Player.h"
#include "game/world/revive/Revivable.h"
#include "game/world/revive/Transformation.h"
#include "game/save/SaveManager.h"

namespace game {

ENG_COMPONENT(GrindCurrency);

namespace {
// The bool exists only to run the lambda during static initialisation, which registers the nested
// struct by name.
const bool kGrindStepRegistered = [] {
  eng::TypeRegistry::Get().RegisterStruct<GrindCurrency::GrindStep>("GrindStep");
  return true;
}();

// Height is left out, so a player standing higher or lower on a slope still counts as near.
float Horizontal(const glm::vec3& _A, const glm::vec3& _B) {
  const float dx = _A.x - _B.x, dz = _A.z - _B.z;
  return std::sqrt(dx * dx + dz * dz);
}
}  // namespace

// ---- GrindStep ----

void GrindCurrency::GrindStep::BindFields(eng::Fields<GrindStep>& f) {
  f("m_Container", &GrindStep::m_Container);
  f("m_Model", &GrindStep::m_Model);
  f("m_HitCount", &GrindStep::m_HitCount).Range(0, 100000);
  f("m_Reward", &GrindStep::m_Reward).Range(0, 100000);
  f("m_ReviveTransfosContainer", &GrindStep::m_ReviveTransfosContainer);
  f("m_DeadTransfosContainer", &GrindStep::m_DeadTransfosContainer);
}

// Stores the authored scale, which SetScale multiplies. It has to run before the first SetScale,
// because until then the stored scale is 1.
void GrindCurrency::GrindStep::Init() {
  m_ReviveTransfos = Transformation::Collect(m_ReviveTransfosContainer.Get());
  m_DeadTransfos = Transformation::Collect(m_DeadTransfosContainer.Get());
  if (m_Model) m_ModelScale = m_Model->GetTransform().LocalScale();
}

// Works from the stored scale, not the current one, so repeated calls do not add up: a model
// authored at 2 with factor 1.15 is 2.3 every time.
void GrindCurrency::GrindStep::SetScale(float _Factor) {
  if (m_Model) m_Model->GetTransform().SetLocalScale(m_ModelScale * _Factor);
}

void GrindCurrency::GrindStep::ResetScale() { SetScale(1); }

// Both sets are stopped before one is played, so a dying animation still under way does not run on
// against the reviving one.
void GrindCurrency::GrindStep::Revive(bool _Revive, bool _Immediate) {
  const auto& stopFirst = _Revive ? m_DeadTransfos : m_ReviveTransfos;
  const auto& played = _Revive ? m_ReviveTransfos : m_DeadTransfos;
  Transformation::StopAll(stopFirst);
  Transformation::StopAll(played);
  Transformation::PlayAll(played, _Immediate);
}

void GrindCurrency::GrindStep::SetVisible(bool _Visible) {
  if (m_Container) m_Container->SetActive(_Visible);
}

// ---- GrindCurrency ----

void GrindCurrency::BindFields(eng::Fields<GrindCurrency>& f) {
  f("m_Revivable", &GrindCurrency::m_Revivable);
  f("m_CurrencyData", &GrindCurrency::m_CurrencyData);
  f("m_Trigger", &GrindCurrency::m_Trigger);
  f("m_GrindHitFX", &GrindCurrency::m_GrindHitFX);
  f("m_Blocker", &GrindCurrency::m_Blocker);
  f("m_RewardSpot", &GrindCurrency::m_RewardSpot);
  f("m_Steps", &GrindCurrency::m_Steps);
  f("m_RespawnDelay", &GrindCurrency::m_RespawnDelay).Range(0, 1e6);
  f("m_RespawnSafeRadius", &GrindCurrency::m_RespawnSafeRadius).Range(0, 1000);
  f("m_PulseDuration", &GrindCurrency::m_PulseDuration).Range(0, 60);
  f("m_PulseFactor", &GrindCurrency::m_PulseFactor).Range(0, 10);
  f("m_PulseCurve", &GrindCurrency::m_PulseCurve);
  f("m_RewardJumpDuration", &GrindCurrency::m_RewardJumpDuration).Range(0, 60);
  f("m_RewardWaitingDuration", &GrindCurrency::m_RewardWaitingDuration).Range(0, 60);
  f("m_RewardJumpRadiusRange", &GrindCurrency::m_RewardJumpRadiusRange);
  f("m_RewardJumpHeight", &GrindCurrency::m_RewardJumpHeight);
  f("m_RewardJumpCurve", &GrindCurrency::m_RewardJumpCurve);
}

void GrindCurrency::OnCreate() {
  // A transform set earlier through SetPlayerTransform is kept. With no player either, the
  // reference stays null and OnTick skips the distance test.
  if (!m_PlayerTr)
    if (Player* player = Player::Instance()) m_PlayerTr.Reset(&player->GetObject());
  RefreshRespawnDelay();
  BonusManager::ListenPermaBonus(*this, [this](const std::string& _Key) { OnPermaBonusActivated(_Key); });
  if (m_Steps.empty())
    eng::Log::Error("GrindCurrency " + GetObject().Path() + ": m_Steps is empty; the resource can never be ground");
  // Must come before the OnRevived call below, which plays the transformations collected here.
  for (GrindStep& step : m_Steps) step.Init();
  // The full stage shows; the others wait for their turn.
  for (std::size_t i = 0; i < m_Steps.size(); ++i) m_Steps[i].SetVisible(i == 0);
  if (GrindableManager* manager = GrindableManager::Instance()) manager->RegisterGrindCurrency(*this);
  if (Revivable* revivable = m_Revivable.Get()) {
    m_RevivedConnection = revivable->onRevived.Connect(*this, [this](bool _Revive, bool _Immediate) { OnRevived(_Revive, _Immediate); });
    // Already revived before this resource existed (made while its area was alive).
    if (revivable->IsRevived() || revivable->IsTemporaryRevived()) OnRevived(true, true);
  } else {
    eng::Log::Warning("GrindCurrency " + GetObject().Path() + ": no m_Revivable; the resource never comes alive");
  }
}

void GrindCurrency::OnTeardown() { m_RevivedConnection.Disconnect(); }

// A delay of 30 with a multiplier of 0.5 gives 15 seconds. OnTick reads the result on every tick,
// so a bonus taken during a countdown shortens that countdown too.
void GrindCurrency::RefreshRespawnDelay() {
  float multiplier = 1;
  if (SaveManager* save = SaveManager::Instance()) multiplier = save->GetResourceRespawnTimeMultiplier();
  m_RuntimeRespawnDelay = m_RespawnDelay * multiplier;
}

// Only the current stage plays the change. Later stages get their living look from GrindHit, and
// the first one is brought up to date by Respawn.
void GrindCurrency::OnRevived(bool _Revive, bool _Immediate) {
  m_IsActive = _Revive;
  if (m_StepIndex < static_cast<int>(m_Steps.size())) m_Steps[static_cast<std::size_t>(m_StepIndex)].Revive(_Revive, _Immediate);
}

void GrindCurrency::OnPermaBonusActivated(const std::string& _BonusKey) {
  if (_BonusKey == c_RespawnBonusKey) RefreshRespawnDelay();
}

glm::vec3 GrindCurrency::GetTriggerPosition() const {
  if (const eng::TriggerVolume* trigger = m_Trigger.Get()) return trigger->WorldBounds().Center();
  return GetTransform().Position();
}

glm::vec3 GrindCurrency::GetGrindPosition() const { return GetTransform().Position(); }

// The last stage is excluded: with three stages, indices 0 and 1 take hits. The size is cast to
// int before subtracting, so an empty list gives -1 instead of wrapping round to a huge number.
bool GrindCurrency::CanBeGrinded() const {
  return m_IsActive && m_StepIndex < static_cast<int>(m_Steps.size()) - 1;
}

// Every full _StepCount of grinder power takes one hit off each stage, and the remainder takes one
// more off the later stages first. With base 5, three stages and power 5, q is 1 and r is 2: stage
// 0 needs 4 hits and stage 1 needs 3. With power 4, r is 1 and reaches only the depleted stage, so
// both live stages need 4. The result never falls below 1.
int GrindCurrency::ComputeHitCount(int _BaseHitCount, int _StepCount, int _StepIndex, int _GrindCount) {
  if (_StepCount <= 0) return 1;
  const int q = _GrindCount / _StepCount;
  const int r = _GrindCount % _StepCount;
  const int extra = r >= _StepCount - _StepIndex ? 1 : 0;
  return std::max(1, _BaseHitCount - q - extra);
}

int GrindCurrency::ComputeHitCount(int _GrindCount) const {
  if (m_StepIndex >= static_cast<int>(m_Steps.size())) return 1;
  return ComputeHitCount(m_Steps[static_cast<std::size_t>(m_StepIndex)].m_HitCount, static_cast<int>(m_Steps.size()),
                         m_StepIndex, _GrindCount);
}

// Returns true only for the blow that completes a stage; a blow that merely counts returns false,
// as does one on a depleted resource.
bool GrindCurrency::GrindHit(const glm::vec3&, int _GrindCount, int _MinReward, bool _SpawnReward) {
  if (m_StepIndex >= static_cast<int>(m_Steps.size()) - 1) return false;  // depleted, or no stages at all
  ++m_HitCount;
  // Every counted hit restarts the countdown to growing back.
  if (!m_IsRespawning) RefreshRespawnDelay();
  m_IsRespawning = true;
  m_RespawnTime = GetTime().Now();
  SpawnHitFX();
  // The threshold uses the power of this blow, so a strong grinder can finish at once a stage that
  // weaker ones began.
  if (m_HitCount < ComputeHitCount(_GrindCount)) {
    StartPulse(m_StepIndex);
    return false;
  }
  GrindStep& done = m_Steps[static_cast<std::size_t>(m_StepIndex)];
  // _MinReward raises a small reward but never lowers one: a minimum of 2 turns a stage reward of
  // 1 into 2 and leaves 3 alone. Without _SpawnReward the stage still advances.
  if (_SpawnReward) GiveReward(std::max(_MinReward, done.m_Reward));
  done.ResetScale();
  done.SetVisible(false);
  ++m_StepIndex;
  GrindStep& next = m_Steps[static_cast<std::size_t>(m_StepIndex)];
  next.SetVisible(true);
  next.ResetScale();
  // The next stage appears in its living look at once; the pulse and the flying units are the
  // feedback of the blow.
  next.Revive(true, true);
  // The next stage starts its own count; hits are not carried over.
  m_HitCount = 0;
  if (m_StepIndex < static_cast<int>(m_Steps.size()) - 1) {
    StartPulse(m_StepIndex);
  } else if (eng::NavBlocker* blocker = m_Blocker.Get()) {
    // Depleted: walkers may pass where it stood.
    blocker->SetEnabled(false);
  }
  return true;
}

// Feedback only: no hit is counted, no reward is given and the respawn clock is left alone.
void GrindCurrency::GrindHitPassive(const glm::vec3&) {
  SpawnHitFX();
  StartPulse(m_StepIndex);
}

void GrindCurrency::SpawnHitFX() {
  if (m_GrindHitFX) GetWorld().Instantiate(*m_GrindHitFX, GetTransform().Position(), glm::quat(1, 0, 0, 0));
}

void GrindCurrency::StartPulse(int _StepIndex) {
  if (GetObject().ActiveInHierarchy()) StartRoutine(Pulse(_StepIndex));
}

// The stage is indexed afresh on each frame and its model tested again, since the model may be
// gone after a wait. The index stays the one it started with, so a pulse begun on a finished stage
// does not touch the next. With factor 1.15, a curve value of 0.5 gives scale 1.075. A duration of
// 0 jumps straight to the curve's end.
eng::Routine GrindCurrency::Pulse(int _StepIndex) {
  if (_StepIndex < 0 || _StepIndex >= static_cast<int>(m_Steps.size())) co_return;
  const std::size_t index = static_cast<std::size_t>(_StepIndex);
  float t = 0;
  while (t < 1) {
    if (!m_Steps[index].m_Model) co_return;
    t = m_PulseDuration > 0 ? t + GetTime().Delta() / m_PulseDuration : 1.0f;
    m_Steps[index].SetScale(glm::mix(1.0f, m_PulseFactor, m_PulseCurve.Evaluate(std::min(t, 1.0f))));
    co_await eng::NextFrame{};
  }
}

// Units hang under the level and not under the resource, so hiding the resource does not hide
// them.
eng::Object* GrindCurrency::RewardParent() const {
  if (Level* level = Level::Instance()) return &level->GetObject();
  return nullptr;
}

// When no mesh point lies within c_RewardSnapDistance, the point comes back unchanged and _Found
// is false. GiveReward uses the point either way.
glm::vec3 GrindCurrency::SnapToMesh(const glm::vec3& _Point, bool& _Found) const {
  const std::optional<glm::vec3> snapped = eng::NavSystem::Of(GetWorld()).FindNearestPoint(_Point, c_RewardSnapDistance);
  _Found = snapped.has_value();
  return snapped.value_or(_Point);
}

void GrindCurrency::GiveReward(int _Count) {
  if (_Count <= 0) return;
  if (!m_CurrencyData || !m_CurrencyData->m_Template) {
    eng::Log::Error("GrindCurrency " + GetObject().Path() + ": its currency kind has no unit template; no reward spawned");
    return;
  }
  float angle = GetRandom().Range(0.0f, 360.0f);
  // Units are spread evenly from a random first angle: four units starting at 30 degrees go to 30,
  // 120, 210 and 300. The early return above keeps the divisor positive.
  const float step = 360.0f / static_cast<float>(_Count);
  const glm::vec3 base = m_RewardSpot ? m_RewardSpot->GetTransform().Position() : GetTransform().Position();
  bool found = false;
  const glm::vec3 launch = SnapToMesh(base, found);
  for (int i = 0; i < _Count; ++i) {
    eng::Object* object = GetWorld().Instantiate(*m_CurrencyData->m_Template, GetTransform().Position(),
                                                 GetTransform().Rotation(), RewardParent());
    Currency* unit = object ? object->GetComponent<Currency>() : nullptr;
    if (!unit) {
      eng::Log::Error("GrindCurrency " + GetObject().Path() + ": the unit template of " + m_CurrencyData->Id() +
                      " has no Currency on its root");
      if (object) GetWorld().Destroy(*object);
      // All units share one template, so the remaining ones would fail in the same way.
      return;
    }
    unit->SetTimeout(Currency::c_DropTimeout);
    // A unit cannot be picked up in flight; RewardJump switches this back on after the landing and
    // a short wait.
    unit->SetInteractable(false);
    const float radians = glm::radians(angle);
    const float distance = GetRandom().Range(m_RewardJumpRadiusRange.x, m_RewardJumpRadiusRange.y);
    const glm::vec3 landing = SnapToMesh(base + glm::vec3(std::cos(radians), 0, std::sin(radians)) * distance, found);
    if (GetObject().ActiveInHierarchy()) {
      StartRoutine(RewardJump(eng::Ref<Currency>(unit), launch, landing));
    } else {
      // No routine will run here to move the unit or make it interactable, so both are done at
      // once.
      object->GetTransform().SetPosition(landing);
      unit->SetInteractable(true);
    }
    angle += step;
  }
}

// The unit is held as a Ref and looked up again after each wait, because it may be collected or
// destroyed meanwhile; the jump then simply ends.
eng::Routine GrindCurrency::RewardJump(eng::Ref<Currency> _Unit, glm::vec3 _From, glm::vec3 _To) {
  float t = 0;
  while (true) {
    Currency* unit = _Unit.Get();
    if (!unit || unit->IsCollected() || unit->IsDestroyPending()) co_return;
    t = m_RewardJumpDuration > 0 ? t + GetTime().Delta() / m_RewardJumpDuration : 1.0f;
    const float k = std::clamp(t, 0.0f, 1.0f);
    glm::vec3 position = _From + (_To - _From) * k;
    // The arc is added on top of the straight line between the two points, so ends at different
    // heights also work.
    position.y += glm::mix(0.0f, m_RewardJumpHeight, m_RewardJumpCurve.Evaluate(k));
    unit->GetTransform().SetPosition(position);
    co_await eng::NextFrame{};
    // Tested after the position is written, so the frame with k at 1 is shown before the loop
    // ends.
    if (t >= 1) break;
  }
  co_await eng::WaitSeconds{m_RewardWaitingDuration};
  if (Currency* unit = _Unit.Get(); unit && !unit->IsCollected() && !unit->IsDestroyPending()) unit->SetInteractable(true);
}

// The clock runs from the last counted hit, also while the resource is not alive. If the player
// stands too close when it runs out, the test repeats on each tick and the resource grows back
// once they have moved away.
void GrindCurrency::OnTick() {
  if (!m_IsRespawning) return;
  if (GetTime().Now() - m_RespawnTime <= static_cast<double>(m_RuntimeRespawnDelay)) return;
  // Never grow back under the player's feet.
  if (const eng::Object* player = m_PlayerTr.Get();
      player && Horizontal(player->GetTransform().Position(), GetTransform().Position()) <= m_RespawnSafeRadius)
    return;
  Respawn();
}

void GrindCurrency::Respawn() {
  m_IsRespawning = false;
  if (m_Steps.empty()) return;
  // Hides the old stage while m_StepIndex still points at it. A half-ground resource comes through
  // here as well and gets its full hits back.
  if (m_StepIndex < static_cast<int>(m_Steps.size())) m_Steps[static_cast<std::size_t>(m_StepIndex)].SetVisible(false);
  m_StepIndex = 0;
  m_HitCount = 0;
  if (eng::NavBlocker* blocker = m_Blocker.Get()) blocker->SetEnabled(true);
  GrindStep& full = m_Steps.front();
  full.SetVisible(true);
  // Sets the dead look at once, so that the animated revival below has a start to grow from. If
  // the revivable is not alive, the stage keeps this look until OnRevived.
  full.Revive(false, true);
  if (const Revivable* revivable = m_Revivable.Get(); revivable && (revivable->IsRevived() || revivable->IsTemporaryRevived()))
    full.Revive(true, false);
}

}  // namespace game
