#include "autoplay/agent/UpgradePlanner.h"

#include <utility>
#include <vector>

namespace autoplay {

std::string UpgradePlanner::Choose(const DeskSight& _Desk, const Situation& _Situation) {
  if (!_Desk.present) return "";
  const int money = _Desk.money - _Situation.reserve;
  auto offer = [&](const std::string& _Key) -> const UpgradeOfferSight* {
    for (const UpgradeOfferSight& o : _Desk.offers)
      if (o.key == _Key && !o.maxed) return &o;
    return nullptr;
  };
  // In the way: the first one the desk still sells decides, bought or saved for.
  const std::pair<bool, const char*> needed[] = {
      {_Situation.toolTooWeak, "Grinding"}, {_Situation.gunTooWeak, "FireRate"}, {_Situation.fogTooFar, "Life"}};
  // Saving for it, a helper that costs a small share of it is still bought (the first bigger bag
  // costs next to nothing and makes every trip longer meanwhile).
  int saving = -1;
  for (const auto& [inTheWay, key] : needed) {
    if (!inTheWay) continue;
    if (const UpgradeOfferSight* o = offer(key)) {
      if (o->price <= money) return o->key;
      saving = o->price;
      break;
    }
  }
  // Faster work, in the order it pays off.
  const std::pair<bool, const char*> helpful[] = {
      {_Situation.bagTooSmall, "Stacking"}, {_Situation.harvesting, "Grinding"}, {true, "Speed"}};
  for (const auto& [helps, key] : helpful)
    if (const UpgradeOfferSight* o = helps ? offer(key) : nullptr; o && o->price <= money && (saving < 0 || o->price * c_SmallShare <= saving))
      return o->key;
  return "";
}

}  // namespace autoplay
