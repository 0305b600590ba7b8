// The agent's errands for the HUB economy, kept apart from its main planner: a HUB worker waiting
// at his repaired house gets work (wood when the panel offers it), food it carries goes to a food
// depot running low unless a price or the mission wants it, and a HUB holding enough of what the
// prices ask for is emptied into the bag.
#include <algorithm>

#include <glm/geometric.hpp>

#include "autoplay/agent/Agent.h"

namespace autoplay {

namespace {

constexpr const char* c_AssignPrefix = "hub:assign:";
constexpr const char* c_Feed = "hub:feed";
constexpr const char* c_Collect = "hub:collect";
// The kind a worker is given when the panel offers it: every planet's first harvest.
constexpr const char* c_PreferredWork = "Wood";
// The depot is fed when it holds less than this share of its capacity, with at least this much food.
constexpr float c_FeedBelow = 0.5f;
constexpr int c_FeedAtLeast = 3;
// The HUB is emptied once it holds this many units (or is full).
constexpr int c_CollectFrom = 10;
constexpr double c_HubWalk = 30;
// Room the bag keeps free when it takes from the HUB, for what the missions ask it to catch.
constexpr int c_BagReserve = 8;
// How far from the HUB's or the depot's centre the nearest ground may lie (both collect in a wider ring).
constexpr float c_BesideDistance = 2.0f;
constexpr double c_HubStand = 6;

float FlatDistance(const glm::vec3& _A, const glm::vec3& _B) { return glm::length(glm::vec2(_A.x - _B.x, _A.z - _B.z)); }

}  // namespace

std::optional<Agent::Goal> Agent::HubGoal() {
  const HubSight& hub = m_Sight.hub;
  const PlayerSight& me = m_Sight.player;
  // The HUB and the depot stand on the ground they block: the player stops on the ground beside them.
  auto place = [&](const std::string& _Id, const glm::vec3& _Point, float _Arrive) -> std::optional<Goal> {
    if (Blocked(_Id)) return std::nullopt;
    const auto ground = m_View.NearestGround(_Point, c_BesideDistance);
    if (!ground || !Reachable(*ground, 0.5f) || !SafeFromFog(*ground)) return std::nullopt;
    Goal g;
    g.plan = Plan::HUB;
    g.id = _Id;
    g.point = *ground;
    g.arrive = _Arrive;
    return g;
  };
  for (const HubHouseSight& house : hub.houses) {
    if (!house.repaired || !house.workerWaits) continue;
    if (!house.choices.empty()) {
      const auto wood = std::find_if(house.choices.begin(), house.choices.end(), [](const auto& c) { return c.first == c_PreferredWork; });
      const auto& [kind, button] = wood != house.choices.end() ? *wood : house.choices.front();
      if (Blocked(button.id)) continue;
      SetGoal(TapOn(button), "giving the HUB worker of " + house.id + " " + kind + " to harvest");
      return m_Goal;
    }
    if (auto g = place(c_AssignPrefix + house.id, house.position, 0.6f)) {
      SetGoal(*g, "walking to " + house.id + " to give its worker his work");
      return m_Goal;
    }
  }
  auto wanted = [this](const std::string& _Kind) { return IsWanted(_Kind); };
  if (hub.depot && hub.foodCapacity > 0 && hub.food < c_FeedBelow * static_cast<float>(hub.foodCapacity)) {
    const bool carries = std::any_of(hub.foods.begin(), hub.foods.end(), [&](const std::string& k) { return me.Carried(k) >= c_FeedAtLeast && !wanted(k); });
    if (carries)
      if (auto g = place(c_Feed, hub.depotPosition, 0.4f)) {
        SetGoal(*g, "feeding the food depot");
        return m_Goal;
      }
  }
  const bool room = me.bagCapacity <= 0 || me.bagLoad < me.bagCapacity - c_BagReserve;
  const bool worthIt = room && std::any_of(hub.heldKinds.begin(), hub.heldKinds.end(), [&](const auto& k) { return StillOwed(k.first) > 0; });
  if (hub.present && !me.BagFull() && worthIt && (hub.held >= c_CollectFrom || (hub.capacity > 0 && hub.held >= hub.capacity)))
    if (auto g = place(c_Collect, hub.position, 0.4f)) {
      SetGoal(*g, "emptying the HUB");
      return m_Goal;
    }
  return std::nullopt;
}

// What the price labels in mind and the mission's resource still ask for is not food, and is worth
// fetching from the HUB.
bool Agent::IsWanted(const std::string& _Kind) const {
  for (const auto& [id, r] : m_Needs)
    if (r.need.Owed(_Kind) > 0) return true;
  const MissionSight& m = m_Sight.mission;
  if (m.hasTarget)
    for (const auto& [id, r] : m_Resources)
      if (r.resource.kind == _Kind && FlatDistance(r.resource.position, m.target) <= r.resource.reach) return true;
  return false;
}

int Agent::StillOwed(const std::string& _Kind) const {
  int owed = 0;
  for (const auto& [id, r] : m_Needs)
    if (!m_OutOfReach.count(r.need.owner) && !Blocked(id)) owed += r.need.Owed(_Kind);  // prices it can walk to
  return owed - m_Sight.player.Carried(_Kind);
}

bool Agent::KeepHubGoal() {
  const HubSight& hub = m_Sight.hub;
  const PlayerSight& me = m_Sight.player;
  const double now = m_Sight.time;
  const bool there = FlatDistance(me.position, m_Goal.point) <= m_Goal.arrive;
  if (!there) {
    if (now - m_Goal.since < c_HubWalk) return true;
    SetAside(m_Goal.id, 60);
    return false;
  }
  if (m_Goal.lastCarried < 0) m_Goal.lastCarried = 0, m_Goal.lastChange = now;
  bool more = false;
  if (m_Goal.id.rfind(c_AssignPrefix, 0) == 0) {
    // Standing at the house: the panel shows and the next decision taps it.
    const std::string id = m_Goal.id.substr(std::char_traits<char>::length(c_AssignPrefix));
    more = std::none_of(hub.houses.begin(), hub.houses.end(), [&](const HubHouseSight& h) { return h.id == id && !h.choices.empty(); });
  } else if (m_Goal.id == c_Feed) {
    more = hub.food < hub.foodCapacity &&
           std::any_of(hub.foods.begin(), hub.foods.end(), [&](const std::string& k) { return me.Carried(k) > 0 && !IsWanted(k); });
  } else if (m_Goal.id == c_Collect) {
    // Only what the prices still ask for: a bag filled with the HUB's wood has no room left for the rest.
    more = (me.bagCapacity <= 0 || me.bagLoad < me.bagCapacity - c_BagReserve) && std::any_of(hub.heldKinds.begin(), hub.heldKinds.end(), [&](const auto& k) { return StillOwed(k.first) > 0; });
  }
  if (more && now - m_Goal.lastChange < c_HubStand) return true;
  SetAside(m_Goal.id, 45);  // done or not working: other errands for a while
  return false;
}

}  // namespace autoplay
