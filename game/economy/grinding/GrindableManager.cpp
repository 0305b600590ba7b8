/*
 * Sorts resources by whether they can be walked to from the HUB. m_AllCurrencies holds those not
 * yet proven reachable, and m_GrindCurrencyList the reachable ones by kind. Revivals and repairs
 * call NeedToComputePath, OnTick counts the delay down, and ComputePaths moves what it can reach
 * from the first list to the second, which is what the two queries read. The HUB must be
 * registered before Activate, or the timed checks stay off.
 */
#include "game/economy/grinding/GrindableManager.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/data/Fields.h"
#include "engine/nav/NavSystem.h"
#include "game/framework/FSMManager.h"
#include "game/economy/grinding/GrindCurrency.h"
#include "game/world/revive/Revivable.h"
#include "game/world/revive/Revivable_Repairable.h"

namespace game {

ENG_COMPONENT(GrindableManager);

void GrindableManager::OnCreate() {
  m_PhaseConnection = FSMManager::onGamePhaseChanged.Connect(*this, [this](GamePhase o, GamePhase n) { OnGamePhaseChanged(o, n); });
}

// Only the step from LOADING into play starts the checks; other phase changes leave the lists
// alone.
void GrindableManager::OnGamePhaseChanged(GamePhase _OldPhase, GamePhase _NewPhase) {
  if (_OldPhase == GamePhase::LOADING && (_NewPhase == GamePhase::START_TRANSITION || _NewPhase == GamePhase::GAME))
    Activate();
}

void GrindableManager::Activate() {
  if (!m_Hub) return;  // no HUB, no workers: nothing ever needs a path
  m_IsActive = true;
  m_GrindCurrencyList.clear();
  m_Path.Clear();
  NeedToComputePath();
}

// Registering does not schedule a check by itself; Activate or a later revival signal does. The
// signal's arguments are ignored, so a dying area asks for a check too.
void GrindableManager::RegisterGrindCurrency(GrindCurrency& _Resource) {
  m_AllCurrencies.emplace_back(&_Resource);
  if (Revivable* revivable = _Resource.m_Revivable.Get())
    revivable->onRevived.Connect(*this, [this](bool, bool) { NeedToComputePath(); });
}

void GrindableManager::RegisterRevivableRepairable(Revivable_Repairable& _Structure) {
  m_AllRepairable.emplace_back(&_Structure);
  _Structure.onRepaired.Connect(*this, [this] { NeedToComputePath(); });
}

void GrindableManager::RegisterHub(eng::Object& _Hub) { m_Hub.Reset(&_Hub); }

void GrindableManager::NeedToComputePath() {
  m_MustComputePath = true;
  m_MustComputeDelay = c_RemainingTime;
}

void GrindableManager::OnTick() {
  if (!m_IsActive || !m_MustComputePath) return;
  m_MustComputeDelay -= GetTime().Delta();
  if (m_MustComputeDelay > 0) return;
  // Cleared before the check, so a request made while it runs would still be served later.
  m_MustComputePath = false;
  ComputePaths();
}

void GrindableManager::ComputePaths() {
  const eng::Object* hub = m_Hub.Get();
  if (!hub) return;
  const glm::vec3 from = hub->GetTransform().Position();
  // The list shrinks as resources are found: rebuild it from those still unknown.
  std::vector<eng::Ref<GrindCurrency>> pending;
  for (const eng::Ref<GrindCurrency>& r : std::vector(m_AllCurrencies)) {
    GrindCurrency* resource = r.Get();
    if (!resource) continue;  // destroyed: forget it
    // A resource without a revivable stays pending and is never offered to workers.
    const Revivable* revivable = resource->m_Revivable.Get();
    // Only a permanent revival counts: a temporarily revived area dies again when the player leaves.
    if (revivable && revivable->IsRevived() && HasPathTo(from, resource->GetTransform().Position()))
      m_GrindCurrencyList[resource->GetCurrencyData()].push_back(r);
    else
      pending.push_back(r);
  }
  m_AllCurrencies = std::move(pending);
}

// The two ends differ: a start with no mesh nearby is used as it is, while a target with none
// within c_SnapDistance is unreachable.
bool GrindableManager::HasPathTo(const glm::vec3& _From, const glm::vec3& _To) {
  const eng::NavSystem& nav = eng::NavSystem::Of(GetWorld());
  const glm::vec3 from = nav.FindNearestPoint(_From, c_SnapDistance).value_or(_From);
  const std::optional<glm::vec3> to = nav.FindNearestPoint(_To, c_SnapDistance);
  if (!to) return false;
  // A failed computation counts as reachable, as the workers' design asks (they retry on their own).
  if (!nav.CalculatePath(from, *to, m_Path)) return true;
  // A path that ends short of the target does not count.
  return m_Path.status == eng::NavPathStatus::Complete;
}

GrindCurrency* GrindableManager::FindNearestCurrency(const CurrencyData& _Kind, const glm::vec3& _Position) const {
  const auto it = m_GrindCurrencyList.find(&_Kind);
  if (it == m_GrindCurrencyList.end()) return nullptr;
  GrindCurrency* best = nullptr;
  float bestDistance = 0;
  for (const eng::Ref<GrindCurrency>& r : it->second) {
    GrindCurrency* resource = r.Get();
    if (!resource || !resource->CanBeGrinded()) continue;
    const glm::vec3 d = resource->GetTransform().Position() - _Position;
    // The squared distance is enough for comparing: offsets 3, 0 and 4 give 25. It is a straight
    // line, not the length of the walk, and on a tie the earlier entry stays.
    const float distance = d.x * d.x + d.y * d.y + d.z * d.z;
    if (!best || distance < bestDistance) {
      best = resource;
      bestDistance = distance;
    }
  }
  return best;
}

// ComputePaths creates an entry only together with its first resource, so a key means one was
// found. It stays true when they are all depleted; FindNearestCurrency tells whether one can be
// hit now.
bool GrindableManager::IsGrindableAvailable(const CurrencyData& _Kind) const {
  return m_GrindCurrencyList.contains(&_Kind);
}

}  // namespace game
