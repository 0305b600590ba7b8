/*
 * Compares each frame's counters with the ones remembered from before and writes what rose to the
 * report. The first playing frame, and the first one on a new planet, fill the memory and return
 * early, so later frames have something to compare with. After that each counter is tested in
 * turn, and the set of reached keys keeps steps such as bubble levels and missions from being
 * written twice on one planet. The returned flag also covers pickups and later payments, which
 * write no milestone.
 */
#include "autoplay/report/ProgressWatcher.h"

#include "autoplay/report/RunReport.h"

#include <algorithm>

namespace autoplay {

bool ProgressWatcher::WatchLeaving(double _Time, const ProgressSight& _Progress) {
  bool progressed = false;
  // A jump over several steps gives a milestone for each: from 2 to 4 writes steps 3 and 4.
  for (int step = m_ShipSteps + 1; step <= _Progress.shipSteps; ++step) {
    if (!m_Reached.insert({m_Planet, "ship step#" + std::to_string(step)}).second) continue;
    nlohmann::ordered_json details;
    details["step"] = step;
    m_Report.Milestone(_Time, m_Planet, "ship step", std::move(details));
    progressed = true;
  }
  m_ShipSteps = std::max(m_ShipSteps, _Progress.shipSteps);
  if (_Progress.takingOff && m_Reached.insert({m_Planet, "take-off"}).second) {
    m_Report.Milestone(_Time, m_Planet, "take-off");
    progressed = true;
  }
  return progressed;
}

int ProgressWatcher::HeldTotal(const ProgressSight& _Progress) const {
  int total = 0;
  for (const auto& [kind, amount] : _Progress.held) total += amount;
  return total;
}

bool ProgressWatcher::Watch(double _Time, const ProgressSight& _Progress) {
  // Nothing is measured before the first playing frame; afterwards frames that do not play still
  // go through, so a death during them is seen.
  if (!_Progress.playing && !m_Started) return false;
  bool progressed = false;
  const int held = HeldTotal(_Progress);
  // Between two planets (a scene reload) there is nothing to measure until the next one plays,
  // but the planet being left: the save points at the next one as soon as the ship is whole, so
  // its last steps and its take-off come under the old planet's number.
  if (!_Progress.playing && _Progress.planet != m_Planet) return m_Started && WatchLeaving(_Time, _Progress);
  if (!m_Started || _Progress.planet != m_Planet) {
    if (m_Started) {
      m_Report.Milestone(_Time, _Progress.planet, "next planet loaded");
      progressed = true;
    }
    m_Started = true;
    m_Planet = _Progress.planet;
    m_Paid = _Progress.paidUnits;
    m_Held = held;
    m_Levels.clear();
    for (const auto& [spot, level] : _Progress.bubbleLevels) m_Levels[spot] = level;
    // Missions, machines and structures have no last value to compare with, so the ones already
    // done are entered as reached without a milestone.
    for (const std::string& mission : _Progress.missionsEnded) m_Reached.insert({m_Planet, "mission " + mission});
    m_ShipSteps = _Progress.shipSteps;
    m_Fallen.clear();
    for (const std::string& machine : _Progress.machinesUnlocked) m_Reached.insert({m_Planet, "machine " + machine});
    for (const std::string& structure : _Progress.structuresRepaired) m_Reached.insert({m_Planet, "structure " + structure});
    return progressed;
  }
  if (_Progress.paidUnits > m_Paid) {
    if (m_Reached.insert({m_Planet, "first payment"}).second) m_Report.Milestone(_Time, m_Planet, "first payment");
    progressed = true;
  }
  // Taken over even when the sum falls, so the next payment is measured from the new value.
  m_Paid = _Progress.paidUnits;
  if (held > m_Held) progressed = true;  // a unit picked up
  m_Held = held;
  for (const auto& [spot, level] : _Progress.bubbleLevels) {
    // A spot missing from the first look starts at 0 here, so one that turns up at level 2 writes
    // levels 1 and 2.
    int& known = m_Levels[spot];
    for (int l = known + 1; l <= level; ++l) {
      if (!m_Reached.insert({m_Planet, spot + "#" + std::to_string(l)}).second) continue;
      nlohmann::ordered_json details;
      details["structure"] = spot;
      details["level"] = l;
      m_Report.Milestone(_Time, m_Planet, "bubble level", std::move(details));
      progressed = true;
    }
    known = std::max(known, level);
  }
  for (const std::string& mission : _Progress.missionsEnded) {
    if (!m_Reached.insert({m_Planet, "mission " + mission}).second) continue;
    nlohmann::ordered_json details;
    details["mission"] = mission;
    m_Report.Milestone(_Time, m_Planet, "mission ended", std::move(details));
    progressed = true;
  }
  for (const std::string& machine : _Progress.machinesUnlocked) {
    if (!m_Reached.insert({m_Planet, "machine " + machine}).second) continue;
    nlohmann::ordered_json details;
    details["structure"] = machine;
    m_Report.Milestone(_Time, m_Planet, "machine unlocked", std::move(details));
    progressed = true;
  }
  for (const std::string& structure : _Progress.structuresRepaired) {
    if (!m_Reached.insert({m_Planet, "structure " + structure}).second) continue;
    nlohmann::ordered_json details;
    details["structure"] = structure;
    m_Report.Milestone(_Time, m_Planet, "structure repaired", std::move(details));
    progressed = true;
  }
  if (WatchLeaving(_Time, _Progress)) progressed = true;
  for (const std::string& guard : _Progress.fallenGuards)
    if (!m_Fallen.count(guard)) {
      nlohmann::ordered_json details;
      details["count"] = ++m_GuardsDefeated;
      m_Report.Milestone(_Time, m_Planet, "guard defeated", std::move(details));
      progressed = true;
    }
  // Replaced, not added to: a guard that stood up again and falls once more is a new defeat.
  m_Fallen = {_Progress.fallenGuards.begin(), _Progress.fallenGuards.end()};
  for (const auto& [upgrade, level] : _Progress.upgradeLevels) {
    // A row seen for the first time takes its present level and writes nothing; a known one going
    // from 1 to 3 writes levels 2 and 3.
    int& known = m_Upgrades.try_emplace(upgrade, level).first->second;
    for (int l = known + 1; l <= level; ++l) {
      nlohmann::ordered_json details;
      details["upgrade"] = upgrade;
      details["level"] = l;
      m_Report.Milestone(_Time, m_Planet, "upgrade bought", std::move(details));
      progressed = true;
    }
    known = std::max(known, level);
  }
  // Only the change from alive to dead writes a death, however many frames it lasts, and it is not
  // progress.
  if (_Progress.dead && !m_Dead) m_Report.Death(_Time, m_Planet, _Progress.position);
  m_Dead = _Progress.dead;
  if (_Time >= m_NextHeld) {
    m_Report.Held(_Time, m_Planet, _Progress.held);
    m_NextHeld = _Time + RunReport::c_HeldPeriod;
  }
  return progressed;
}

}  // namespace autoplay
