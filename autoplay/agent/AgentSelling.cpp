// The agent's part about selling: a full bag holds units no price label in reach asks for any more
// (what it harvested for a label since paid, the wood of a converter's pad, a mission's catch), and
// they stand in the way of a mission's pickup or the next errand, while the money they fetch pays
// the labels that ask for money. It opens the desk's sell tab with the top bar's button (it sells
// from anywhere), sets a line's slider to the surplus of its kind, presses the line's button and
// closes the tab. What the labels still ask for is kept.
#include <algorithm>

#include <glm/geometric.hpp>

#include "autoplay/agent/Agent.h"

namespace autoplay {

namespace {
float Flat(const glm::vec3& _A, const glm::vec3& _B) { return glm::length(glm::vec2(_A.x - _B.x, _A.z - _B.z)); }
}  // namespace

std::map<std::string, int> Agent::Surplus() const {
  std::map<std::string, int> surplus;
  for (const auto& [kind, amount] : m_Sight.player.carried)
    if (amount > 0 && kind != m_Sight.desk.moneyKind) surplus[kind] = amount;
  for (const auto& [id, r] : m_Needs) {
    if (m_OutOfReach.count(r.need.owner)) continue;
    for (const auto& [kind, owed] : r.need.owed)
      if (auto it = surplus.find(kind); it != surplus.end()) it->second -= owed;
  }
  // The kind the mission's target gives (the fish only the mission wants) is the mission's.
  if (const MissionSight& m = m_Sight.mission; m.hasTarget)
    for (const auto& [id, r] : m_Resources)
      if (Flat(r.resource.position, m.target) <= r.resource.reach) surplus.erase(r.resource.kind);
  std::erase_if(surplus, [](const auto& _Entry) { return _Entry.second <= 0; });
  return surplus;
}

bool Agent::WantsToSell() const { return m_Sight.player.BagFull() && !Surplus().empty(); }

std::optional<Agent::Goal> Agent::SellGoal() const {
  const DeskSight& desk = m_Sight.desk;
  if (!WantsToSell() || desk.sellTab || desk.sellButton.id.empty() || Blocked(desk.sellButton.id)) return std::nullopt;
  return TapOn(desk.sellButton);
}

std::optional<Agent::Goal> Agent::SellStep() const {
  const DeskSight& desk = m_Sight.desk;
  if (!desk.sellTab) return std::nullopt;
  const std::map<std::string, int> surplus = Surplus();
  for (const SellLineSight& line : desk.sellLines) {
    const auto it = surplus.find(line.kind);
    if (it == surplus.end() || line.carried <= 0) continue;
    const int target = std::min(it->second, line.carried);
    // The slider picks between one unit (left end) and all of them (right end).
    const std::string slider = line.sell.id + "#slider";
    // Pressed once, the amount shown is sold unless it is more than the surplus: then the slider
    // is pressed again a little to the left.
    if ((line.amount != target && !Blocked(slider)) || line.amount > target) {
      const float nudge = line.amount > target ? 0.5f : 0.f;
      const float share = line.carried > 1 ? (static_cast<float>(target - 1) - nudge) / static_cast<float>(line.carried - 1) : 0.f;
      Goal g = TapOn(line.sell);
      g.id = slider;
      g.screen = line.sliderLeft + (line.sliderRight - line.sliderLeft) * std::clamp(share, 0.002f, 0.998f);
      return g;
    }
    if (Blocked(line.sell.id)) return std::nullopt;
    return TapOn(line.sell);
  }
  return std::nullopt;
}

}  // namespace autoplay

