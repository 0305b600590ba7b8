/*
 * Builds each event as an ordered JSON object, writes it as one line and keeps a copy for the
 * closing summary. The recording methods start from the same head of time, name and planet, add
 * their own fields and hand the object to Write, so fields appear in the file in the order they
 * are set. Three counters run beside the events and go into the end event, so End belongs after
 * the last milestone, death or stuck period.
 */
#include "autoplay/report/RunReport.h"

#include <cmath>
#include <cstdio>

namespace autoplay {

bool RunReport::Open(const std::string& _Path, std::string& _Error) {
  m_File.open(_Path, std::ios::out | std::ios::trunc);
  if (!m_File) {
    _Error = _Path + ": cannot be written";
    return false;
  }
  return true;
}

// The height is dropped: (1.26, 5, -3.04) becomes [1.3, -3.0].
nlohmann::ordered_json RunReport::Place(const glm::vec3& _Where) {
  // Tenths of a unit, as decimals that print short.
  return nlohmann::ordered_json::array(
      {std::round(static_cast<double>(_Where.x) * 10) / 10, std::round(static_cast<double>(_Where.z) * 10) / 10});
}

nlohmann::ordered_json RunReport::Event(double _Time, int _Planet, const char* _Name) const {
  nlohmann::ordered_json e;
  e["t"] = RoundTime(_Time);
  e["event"] = _Name;
  e["planet"] = _Planet;
  return e;
}

void RunReport::Write(nlohmann::ordered_json _Event) {
  // Flushing line by line leaves the events so far in the file when the run is cut short. The file
  // comes first because the next line moves the event away.
  if (m_File.is_open()) m_File << _Event.dump() << "\n" << std::flush;
  m_Events.push_back(std::move(_Event));
}

void RunReport::Start(double _Time, int _Planet, std::uint32_t _Seed) {
  auto e = Event(_Time, _Planet, "start");
  e["seed"] = _Seed;
  Write(std::move(e));
}

void RunReport::Milestone(double _Time, int _Planet, const std::string& _Name, nlohmann::ordered_json _Details) {
  auto e = Event(_Time, _Planet, "milestone");
  e["name"] = _Name;
  // Left-out details arrive as null and are passed over. A detail named like a field of the head
  // would replace it.
  if (_Details.is_object())
    for (auto& [key, value] : _Details.items()) e[key] = value;
  ++m_Milestones;
  Write(std::move(e));
}

void RunReport::Death(double _Time, int _Planet, const glm::vec3& _Where) {
  auto e = Event(_Time, _Planet, "death");
  e["where"] = Place(_Where);
  ++m_Deaths;
  Write(std::move(e));
}

void RunReport::Stuck(double _Time, int _Planet, const glm::vec3& _Where, const std::string& _Why) {
  auto e = Event(_Time, _Planet, "stuck");
  e["where"] = Place(_Where);
  e["why"] = _Why;
  ++m_Stuck;
  Write(std::move(e));
}

void RunReport::Held(double _Time, int _Planet, const std::vector<std::pair<std::string, int>>& _Held) {
  auto e = Event(_Time, _Planet, "held");
  nlohmann::ordered_json held = nlohmann::ordered_json::object();
  for (const auto& [kind, amount] : _Held) held[kind] = amount;
  e["held"] = std::move(held);
  Write(std::move(e));
}

void RunReport::End(double _Time, int _Planet, const std::string& _Reason, const glm::vec3& _Where, const std::string& _Why) {
  auto e = Event(_Time, _Planet, "end");
  e["reason"] = _Reason;
  e["where"] = Place(_Where);
  if (!_Why.empty()) e["why"] = _Why;
  e["milestones"] = m_Milestones;
  e["deaths"] = m_Deaths;
  e["stuck"] = m_Stuck;
  Write(std::move(e));
}

std::vector<std::string> RunReport::Summary() const {
  std::vector<std::string> lines;
  // A line longer than 511 characters is cut by snprintf, so a long reason can be shortened here
  // while the file has it whole.
  char text[512];
  for (const auto& e : m_Events) {
    const std::string event = e["event"];
    const double t = e["t"];
    if (event == "milestone") {
      std::string what = e["name"];
      // Fields are added when present: structure X at level 2 reads "bubble level X 2".
      if (e.contains("structure")) what += " " + e["structure"].get<std::string>();
      if (e.contains("level")) what += " " + std::to_string(e["level"].get<int>());
      if (e.contains("mission")) what += " " + e["mission"].get<std::string>();
      std::snprintf(text, sizeof text, "%8.2f s  planet %d: %s", t, e["planet"].get<int>(), what.c_str());
    } else if (event == "stuck" || event == "death") {
      std::snprintf(text, sizeof text, "%8.2f s  %s at %s%s%s", t, event.c_str(), e["where"].dump().c_str(),
                    e.contains("why") ? ": " : "", e.contains("why") ? e["why"].get<std::string>().c_str() : "");
    } else if (event == "end") {
      std::snprintf(text, sizeof text, "%8.2f s  end (%s) at %s: %d milestones, %d deaths, %d stuck periods", t,
                    e["reason"].get<std::string>().c_str(), e["where"].dump().c_str(), m_Milestones, m_Deaths, m_Stuck);
    } else {
      // Start and held events get no line in the summary.
      continue;
    }
    lines.emplace_back(text);
  }
  return lines;
}

}  // namespace autoplay
