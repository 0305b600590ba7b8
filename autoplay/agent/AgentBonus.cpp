// The agent's part about bonuses: a pickup lying near its way is worth a small detour. Standing on
// it shows its button; the agent presses it (the advert that follows is watched or closed as the
// run's advert answers say, or a ticket pays). A pickup whose button does not come up, or that it
// cannot reach, within a few seconds is left alone for a while, and a chest the bag has no room
// for is left where it lies.
#include <glm/geometric.hpp>

#include "autoplay/agent/Agent.h"

namespace autoplay {

namespace {
float FlatDistance(const glm::vec3& _A, const glm::vec3& _B) { return glm::length(glm::vec2(_A.x - _B.x, _A.z - _B.z)); }
}  // namespace

std::optional<Agent::Goal> Agent::BonusGoal() {
  const PlayerSight& me = m_Sight.player;
  const BonusSight* best = nullptr;
  float bestDistance = c_BonusDetour;
  for (const BonusSight& bonus : m_Sight.bonuses) {
    const float distance = FlatDistance(me.position, bonus.position);
    if (distance > bestDistance || Blocked(bonus.id) || !SafeFromFog(bonus.position) || !Reachable(bonus.position, 1.f)) continue;
    // A chest the bag cannot hold would leave no room for the errands (it cannot sell yet).
    if (bonus.takesBagRoom && me.bagCapacity > 0 && me.bagLoad + bonus.amount > me.bagCapacity) continue;
    best = &bonus;
    bestDistance = distance;
  }
  if (!best) return std::nullopt;
  // Pressed, its button rests a moment (Act sets it aside); a video closed early leaves the pickup
  // there to be pressed again.
  if (best->offered && bestDistance <= c_BonusStand) {
    if (Blocked(best->button.id)) return std::nullopt;
    return TapOn(best->button);
  }
  Goal g;
  g.plan = Plan::BONUS;
  g.id = best->id;
  g.point = best->position;
  g.arrive = 0.3f;
  return g;
}

bool Agent::KeepBonusGoal() {
  for (const BonusSight& bonus : m_Sight.bonuses)
    if (bonus.id == m_Goal.id) {
      if (m_Sight.time - m_Goal.since < c_BonusWalk) return true;
      SetAside(m_Goal.id, c_BonusRest);
      return false;
    }
  return false;  // taken, or gone
}

}  // namespace autoplay
