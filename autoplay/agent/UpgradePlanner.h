#pragma once
#include <string>

#include "autoplay/view/Sight.h"

namespace autoplay {

// The agent's part for the character desk: which upgrade to buy next, from what it is doing. An
// upgrade that stands in the way comes first, and money is kept for it while it is too dear (but for
// a helper that costs a small share of it): the
// tool level a wanted resource needs, fire power for a guard the gun is too weak for, oxygen for a
// price label farther in the fog than one bar allows. Otherwise it buys what speeds up its work
// once it can pay for it: a bigger bag while the labels (or a mission's pickup) ask for more than
// the bag holds, a harder tool, faster boots. The money the price labels in reach ask for is never spent at the desk.
class UpgradePlanner {
 public:
  // While money is kept for an upgrade in the way, a helper costing at most 1/c_SmallShare of it is
  // still bought.
  static constexpr int c_SmallShare = 4;
  // What the agent's errands meet, as the desk's rows weigh it.
  struct Situation {
    bool toolTooWeak = false;      // a kind a label asks for grows only where the tool does not cut yet
    bool gunTooWeak = false;       // a guard in reach is too strong for the gun
    bool fogTooFar = false;        // a label is farther in the fog than one bar of oxygen goes
    bool bagTooSmall = false;      // the labels in reach, or a mission's pickup, ask for more than the bag holds
    bool harvesting = false;       // a kind a label asks for grows where the tool cuts
    int reserve = 0;               // money the labels in reach ask for
  };

  // The desk row to buy now (its upgrade's key), or empty: nothing is wanted, or the money is kept
  // for an upgrade in the way that is still too dear.
  static std::string Choose(const DeskSight& _Desk, const Situation& _Situation);
};

}  // namespace autoplay
