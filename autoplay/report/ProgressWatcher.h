#pragma once
#include <map>
#include <set>
#include <string>
#include <utility>

#include "autoplay/view/Sight.h"

namespace autoplay {

class RunReport;

// Turns the game's counters, frame after frame, into the report's events: the first payment, each
// bubble level grown, each mission ended, each ship step and the take-off, each guard defeated, each
// upgrade bought, a new planet, deaths, and what is carried every few seconds. What the first
// look shows (a continued save) is where the run starts, not a milestone. Tells whether anything
// moved forward, which is what the agent's stuck clock listens to.
class ProgressWatcher {
 public:
  explicit ProgressWatcher(RunReport& _Report) : m_Report(_Report) {}

  // One frame at game time `_Time`; true when something moved forward.
  bool Watch(double _Time, const ProgressSight& _Progress);

 private:
  int HeldTotal(const ProgressSight& _Progress) const;
  // The ship's steps and its take-off; true when one is new.
  bool WatchLeaving(double _Time, const ProgressSight& _Progress);

  RunReport& m_Report;
  bool m_Started = false;
  int m_Planet = 0;
  long long m_Paid = 0;
  int m_Held = 0;
  bool m_Dead = false;
  int m_ShipSteps = 0;
  double m_NextHeld = 0;
  std::map<std::string, int> m_Levels;
  std::set<std::string> m_Fallen;         // guards seen dying in the last frame
  int m_GuardsDefeated = 0;               // over the whole run
  std::map<std::string, int> m_Upgrades;  // desk upgrade -> bought level (the whole game's, so not per planet)
  std::set<std::pair<int, std::string>> m_Reached;  // (planet, milestone key): each listed once
};

}  // namespace autoplay
