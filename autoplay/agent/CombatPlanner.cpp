#include "autoplay/agent/CombatPlanner.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

namespace autoplay {

namespace {

float Flat(const glm::vec3& _A, const glm::vec3& _B) { return glm::length(glm::vec2(_A.x - _B.x, _A.z - _B.z)); }

// A known guard out of sight this near the astronaut has gone (it fell and its body went).
constexpr float c_GoneNear = 6;
// Keeping the gun on a guard: walk in until it is this much inside the gun's range, and stand
// while it is within the range less this margin.
constexpr float c_GunApproach = 1.5f;
constexpr float c_GunMargin = 0.6f;
// Safe from a guard it avoids: this far beyond where it would start the fight.
constexpr float c_DangerMargin = 1.5f;
// Units a fallen guard left lie this near its body.
constexpr float c_RewardNear = 3.5f;

std::string Percent(float _Share) { return std::to_string(static_cast<int>(std::lround(std::clamp(_Share, 0.f, 1.f) * 100))) + "%"; }

}  // namespace

void CombatPlanner::Forget() {
  m_Known.clear();
  m_FallenIds.clear();
  m_Fallen.clear();
  m_Retreating = false;
}

void CombatPlanner::Remember(const Sight& _Sight) {
  const double now = _Sight.time;
  for (auto it = m_Known.begin(); it != m_Known.end();) {
    const bool seen = std::any_of(_Sight.enemies.begin(), _Sight.enemies.end(), [&](const EnemySight& e) { return e.id == it->first; });
    if (!seen && Flat(it->second.enemy.position, _Sight.player.position) < c_GoneNear) it = m_Known.erase(it);
    else ++it;
  }
  std::set<std::string> fallen;
  for (const EnemySight& e : _Sight.enemies) {
    m_Known[e.id] = {e, now};
    if (!e.fallen) continue;
    fallen.insert(e.id);
    // A camp guard pays straight into the stack; a spot's guard leaves its reward on the ground.
    if (!m_FallenIds.count(e.id) && !e.camp && !e.rewardKind.empty()) m_Fallen.push_back({e.position, e.rewardKind, now});
  }
  m_FallenIds = std::move(fallen);
  std::erase_if(m_Fallen, [&](const Fallen& f) { return now - f.time > c_CollectSeconds; });
}

float CombatPlanner::FightCost(const Sight& _Sight, const EnemySight& _Enemy) const {
  const PlayerSight& me = _Sight.player;
  const float gunPerSecond = std::max(me.firePower, 1e-3f) / std::max(me.shotInterval, 1e-3f);
  auto cost = [&](const EnemySight& e) { return e.life / gunPerSecond * e.shotDamage / std::max(e.shotInterval, 1e-3f); };
  if (!_Enemy.camp) return cost(_Enemy);
  // The camp's guards fall one after the other: the whole camp is the fight.
  float total = 0;
  for (const auto& [id, known] : m_Known)
    if (known.enemy.camp && !known.enemy.fallen) total += cost(known.enemy);
  return std::max(total, cost(_Enemy));
}

bool CombatPlanner::Beatable(const Sight& _Sight, const EnemySight& _Enemy) const {
  const float bar = _Sight.player.oxygenMax;
  return FightCost(_Sight, _Enemy) <= (_Enemy.camp ? c_CampShare : c_GuardBars) * bar;
}

bool CombatPlanner::Dangerous(const Sight& _Sight, const glm::vec3& _Point) const {
  for (const auto& [id, known] : m_Known) {
    const EnemySight& e = known.enemy;
    if (!e.fallen && !e.engaged && Flat(_Point, e.position) < e.dangerRadius + c_DangerMargin && !Beatable(_Sight, e)) return true;
  }
  return false;
}

bool CombatPlanner::WantsFirePower(const Sight& _Sight, const CanGo& _CanGo) const {
  for (const auto& [id, known] : m_Known) {
    const EnemySight& e = known.enemy;
    if (e.fallen || Beatable(_Sight, e)) continue;
    const auto ground = m_View.NearestGround(e.position, e.dangerRadius);
    if (ground && _CanGo(*ground)) return true;
  }
  return false;
}

std::optional<CombatPlanner::Order> CombatPlanner::Urgent(const Sight& _Sight) {
  const PlayerSight& me = _Sight.player;
  std::vector<const EnemySight*> engaged;
  for (const EnemySight& e : _Sight.enemies)
    if (e.engaged && !e.fallen) engaged.push_back(&e);
  const float share = me.oxygen / std::max(me.oxygenMax, 1e-3f);
  // Breathed again: back to the fight (a guard that followed into the air is fought there).
  if (m_Retreating && share >= c_ReadyShare) m_Retreating = false;
  if (!engaged.empty() && !m_Retreating) {
    // Low under fire, or facing a fight it cannot win: away into the air.
    const bool hopeless = std::any_of(engaged.begin(), engaged.end(), [&](const EnemySight* e) { return !Beatable(_Sight, *e); });
    if (share < c_RetreatShare || hopeless) m_Retreating = true;
  }
  if (m_Retreating) return Retreat(_Sight, engaged);
  if (!engaged.empty()) {
    const EnemySight* target = *std::min_element(engaged.begin(), engaged.end(), [&](const EnemySight* a, const EnemySight* b) {
      return Flat(a->position, me.position) < Flat(b->position, me.position);
    });
    Order o;
    o.act = Act::FIGHT;
    o.id = target->id;
    o.words = "fighting the guard " + target->id + " (its life bar at " + Percent(target->lifeFill) + ", oxygen at " + Percent(share) + ")";
    if (Flat(target->position, me.position) > me.gunRange - c_GunMargin) {
      o.point = target->position;  // into the gun's range
      o.arrive = std::max(0.5f, me.gunRange - c_GunApproach);
    } else {
      o.point = me.position;  // in range: stand, the gun fires by itself
      o.arrive = me.gunRange;
    }
    return o;
  }
  return Collect(_Sight);
}

std::optional<CombatPlanner::Order> CombatPlanner::Retreat(const Sight& _Sight, const std::vector<const EnemySight*>& _Engaged) const {
  const PlayerSight& me = _Sight.player;
  // How far a place lies beyond where the guards under way give up.
  auto clearance = [&](const glm::vec3& _Point) {
    float least = std::numeric_limits<float>::max();
    for (const EnemySight* e : _Engaged) least = std::min(least, Flat(_Point, e->position) - e->leaveRadius);
    return least;
  };
  glm::vec3 threat(0);
  for (const EnemySight* e : _Engaged) threat += e->position / static_cast<float>(_Engaged.size());
  Order o;
  o.act = Act::RETREAT;
  o.id = _Engaged.empty() ? std::string() : _Engaged.front()->id;
  o.words = "walking back into the air to get its breath back, away from the guards (oxygen at " +
            Percent(me.oxygen / std::max(me.oxygenMax, 1e-3f)) + ")";
  if (me.inBubble && clearance(me.position) > 0) {
    o.point = me.position;  // in the air and out of reach: breathe
    o.arrive = 1;
    o.words = "getting its breath back in the air before it fights on";
    return o;
  }
  // Well inside each circle: on the side away from the guards, and nearest to the astronaut.
  std::vector<glm::vec3> places;
  auto towards = [](glm::vec3 _Direction) {
    _Direction.y = 0;
    const float d = glm::length(_Direction);
    return d > 1e-3f ? _Direction / d : glm::vec3(1, 0, 0);
  };
  for (const AirSight& a : _Sight.air) {
    const float inside = std::max(0.f, a.radius - 1.5f);
    places.push_back(a.center + towards(me.position - a.center) * inside);
    if (!_Engaged.empty()) places.push_back(a.center + towards(a.center - threat) * inside);
    places.push_back(a.center);
  }
  std::optional<glm::vec3> best;
  float bestScore = std::numeric_limits<float>::max();
  for (const glm::vec3& p : places) {
    const auto way = m_View.WayTo(me.position, p);
    if (!way || Flat(way->back(), p) > 1.5f) continue;
    float length = 0;
    glm::vec3 from = me.position;
    for (const glm::vec3& c : *way) length += Flat(from, c), from = c;
    // Out of the guards' reach first, then the shortest walk.
    const float score = (_Engaged.empty() || clearance(p) > 1 ? 0.f : 1000.f - clearance(p)) + length;
    if (score < bestScore) bestScore = score, best = way->back();
  }
  if (!best) return std::nullopt;
  o.point = *best;
  o.arrive = 0.5f;
  return o;
}

std::optional<CombatPlanner::Order> CombatPlanner::Collect(const Sight& _Sight) {
  const PlayerSight& me = _Sight.player;
  const UnitSight* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  for (const Fallen& f : m_Fallen)
    for (const UnitSight& u : _Sight.units) {
      if (u.kind != f.kind || Flat(u.position, f.where) > c_RewardNear || (u.takesBagRoom && me.BagFull())) continue;
      const float d = Flat(u.position, me.position);
      if (d < bestDistance) bestDistance = d, best = &u;
    }
  if (!best) return std::nullopt;
  Order o;
  o.act = Act::COLLECT;
  o.point = best->position;
  o.arrive = 0.05f;
  o.words = "picking up the " + best->kind + " a fallen guard left";
  return o;
}

std::optional<CombatPlanner::Order> CombatPlanner::Seek(const Sight& _Sight, const std::map<std::string, int>& _Wanted,
                                                      const CanGo& _CanGo) const {
  const PlayerSight& me = _Sight.player;
  if (m_Retreating || me.oxygen < c_ReadyShare * me.oxygenMax) return std::nullopt;
  const EnemySight* best = nullptr;
  glm::vec3 bestGround(0);
  float bestDistance = std::numeric_limits<float>::max();
  for (const auto& [id, known] : m_Known) {
    const EnemySight& e = known.enemy;
    if (e.fallen || !_Wanted.count(e.rewardKind) || !Beatable(_Sight, e)) continue;
    const auto ground = m_View.NearestGround(e.position, e.dangerRadius);
    if (!ground || !_CanGo(*ground)) continue;
    const float d = Flat(e.position, me.position);
    if (d < bestDistance) bestDistance = d, best = &e, bestGround = *ground;
  }
  if (!best) return std::nullopt;
  Order o;
  o.act = Act::SEEK;
  o.id = best->id;
  o.point = best->position;
  // Into the ring where it notices the astronaut, and within the gun's reach.
  o.arrive = std::max(0.5f, std::min(best->dangerRadius, me.gunRange) - 1);
  o.words = "going to meet the guard " + best->id + " for the " + best->rewardKind + " it leaves";
  return o;
}

}  // namespace autoplay
