#pragma once
#include <cstdint>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

namespace autoplay {

// The record of one autoplay run, as JSON lines: one object per event, each with the game time
// "t" (seconds, two decimals), the event name and the planet. Game time only, never the wall
// clock, so one seed writes the same report byte for byte.
//   start      the agent took the finger (seed)
//   milestone  a step of the planet reached for the first time ("first payment", "bubble level"
//              with the structure and its level, "mission ended" with the mission's name, "ship
//              step" with its number, "take-off", "guard defeated" with the run's count so far,
//              "upgrade bought" with the upgrade and its level, "machine unlocked" and "structure
//              repaired" with the structure, "next planet loaded")
//   death      the astronaut ran out of oxygen (where)
//   stuck      no progress for a minute (where, why)
//   held       what the astronaut carries, every c_HeldPeriod seconds
//   end        why the run ended ("time", "stuck", "cannot start"), where, and the milestone count
// The same events are kept in memory for the summary at the end of the log.
class RunReport {
 public:
  static constexpr double c_HeldPeriod = 10;

  // Opens the file (truncated); false with `_Error` set when it cannot be written. Without a file
  // the report is only kept in memory.
  bool Open(const std::string& _Path, std::string& _Error);

  void Start(double _Time, int _Planet, std::uint32_t _Seed);
  void Milestone(double _Time, int _Planet, const std::string& _Name, nlohmann::ordered_json _Details = {});
  void Death(double _Time, int _Planet, const glm::vec3& _Where);
  void Stuck(double _Time, int _Planet, const glm::vec3& _Where, const std::string& _Why);
  void Held(double _Time, int _Planet, const std::vector<std::pair<std::string, int>>& _Held);
  void End(double _Time, int _Planet, const std::string& _Reason, const glm::vec3& _Where, const std::string& _Why);

  int Milestones() const { return m_Milestones; }
  int Deaths() const { return m_Deaths; }
  int StuckPeriods() const { return m_Stuck; }
  const std::vector<nlohmann::ordered_json>& Events() const { return m_Events; }
  // The run in a few lines: each milestone with its time, deaths, stuck periods, how it ended.
  std::vector<std::string> Summary() const;

  static double RoundTime(double _Time) { return std::round(_Time * 100) / 100; }
  static nlohmann::ordered_json Place(const glm::vec3& _Where);

 private:
  nlohmann::ordered_json Event(double _Time, int _Planet, const char* _Name) const;
  void Write(nlohmann::ordered_json _Event);

  std::ofstream m_File;
  std::vector<nlohmann::ordered_json> m_Events;
  int m_Milestones = 0;
  int m_Deaths = 0;
  int m_Stuck = 0;
};

}  // namespace autoplay
