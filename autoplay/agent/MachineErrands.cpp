/*
 * Picks the nearest worthwhile errand at a machine or feed pad, and tells whether one already
 * picked should go on. Nothing is stored between calls: an errand carries an id, looked up afresh
 * in the sight passed in.
 */
#include "autoplay/agent/MachineErrands.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace autoplay {

namespace {
float Flat(const glm::vec3& _A, const glm::vec3& _B) { return glm::length(glm::vec2(_A.x - _B.x, _A.z - _B.z)); }
}  // namespace

// The kind must already have an entry in the carried list, whatever its amount.
bool MachineErrands::CanTake(const PlayerSight& _Me, const std::string& _Kind) {
  const bool carried = std::any_of(_Me.carried.begin(), _Me.carried.end(), [&](const auto& c) { return c.first == _Kind; });
  return carried && !_Me.BagFull();
}

const MachineSight* MachineErrands::FindMachine(const Sight& _Sight, const std::string& _Id) {
  for (const MachineSight& m : _Sight.machines)
    if (m.id == _Id) return &m;
  return nullptr;
}

const FeedSight* MachineErrands::FindFeed(const Sight& _Sight, const std::string& _Id) {
  for (const FeedSight& f : _Sight.feeds)
    if (f.id == _Id) return &f;
  return nullptr;
}

std::optional<MachineErrands::Errand> MachineErrands::Choose(const Sight& _Sight) {
  const PlayerSight& me = _Sight.player;
  std::optional<Errand> best;
  float bestDistance = c_Range;
  auto consider = [&](Errand _Errand) {
    const float d = Flat(me.position, _Errand.point);
    // Strictly nearer wins: exactly c_Range away is out, and a tie keeps the earlier candidate,
    // machines before pads.
    if (d < bestDistance) best = std::move(_Errand), bestDistance = d;
  };
  for (const MachineSight& m : _Sight.machines) {
    // Rounded up, so 5 places ask for 3 units; the minimum of 1 rules out an empty machine whose
    // capacity is 0.
    const int worth = std::max(1, static_cast<int>(std::ceil(m.capacity * c_CollectShare)));
    if (m.stock >= worth && CanTake(me, m.kind)) consider({Kind::COLLECT, m.id, m.kind, m.position, m.reach * 0.5f});
  }
  const bool bagNearlyFull = me.bagCapacity > 0 && me.bagLoad >= me.bagCapacity * c_FeedBagShare;
  for (const FeedSight& f : _Sight.feeds)
    if (bagNearlyFull && f.room > 0 && me.Carried(f.kind) >= c_FeedLeast)
      consider({Kind::FEED, f.id, f.kind, f.position, f.reach * 0.5f});
  return best;
}

// Looser than Choose: a single unit is enough here, so an errand under way does not stop once it
// drops below its starting threshold.
bool MachineErrands::StillWorth(const Sight& _Sight, const Errand& _Errand) {
  const PlayerSight& me = _Sight.player;
  if (_Errand.kind == Kind::COLLECT) {
    const MachineSight* machine = FindMachine(_Sight, _Errand.id);
    return machine && machine->stock > 0 && CanTake(me, _Errand.currency);
  }
  const FeedSight* feed = FindFeed(_Sight, _Errand.id);
  return feed && feed->room > 0 && me.Carried(_Errand.currency) > 0;
}

}  // namespace autoplay
