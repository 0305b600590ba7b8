// The agent's part about bonuses: a pickup lying near its way is worth a small detour. Standing on
// it shows its button; the agent presses it (the advert that follows is watched or closed as the
// run's advert answers say, or a ticket pays). A pickup whose button does not come up, or that it
// cannot reach, within a few seconds is left alone for a while, and a chest the bag has no room
// for is left where it lies.
#include <algorithm>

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
    if (ChasedInVain(bonus.id)) continue;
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
    // Taken, it is gone; one still lying there after the press (no video to show, one closed
    // early) is left alone for a while, longer each time.
    RestBonus(best->id);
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
    if (bonus.id == m_Goal.id) return !ChasedInVain(bonus.id);
  return false;  // taken, or gone
}

bool Agent::ChasedInVain(const std::string& _Id) {
  // The chase is timed from its first step: a panel closed or a fight on the way (a pickup lying on
  // the desk's pad opens the desk every time) does not start it again.
  const double now = m_Sight.time;
  auto [chase, fresh] = m_BonusChase.try_emplace(_Id, now);
  if (now - chase->second > c_BonusWalk + c_BonusRest) chase->second = now;  // a new try after its rest
  if (now - chase->second < c_BonusWalk) return false;
  RestBonus(_Id);
  return true;
}

void Agent::RestBonus(const std::string& _Id) {
  const int misses = std::min(++m_BonusMisses[_Id], 5);
  SetAside(_Id, c_BonusRest * static_cast<double>(1 << (misses - 1)));
}

}  // namespace autoplay
