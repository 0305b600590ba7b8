#pragma once
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "autoplay/view/IScreenView.h"

namespace autoplay {

// The agent's part for guards, as a player fights them: the astronaut's gun fires by itself at a
// guard that fights him and is in range, so fighting is a matter of where to stand. It remembers
// the guards it has seen and says, each frame, what a fight asks for: when the oxygen runs low
// under fire, walk back into the air, away from the guards, and get the bar full again there; else
// keep the gun on the guard that fights (walk until the guard is within the gun's range, then
// stand); pick up what a fallen guard left; and go and meet a guard whose reward a price label
// asks for. It weighs a fight by what the guard's life bar still takes and what its shots cost:
// a guard it would not beat yet (a camp before the fire power is upgraded) is kept away from, and
// more fire power is what it asks the desk for.
class CombatPlanner {
 public:
  enum class Act { RETREAT, FIGHT, COLLECT, SEEK };
  struct Order {
    Act act = Act::FIGHT;
    std::string id;  // the guard it is about
    glm::vec3 point{0};
    float arrive = 0.5f;
    std::string words;
  };
  // A place it may walk to (a way leads there and the oxygen covers the walk out and back).
  using CanGo = std::function<bool(const glm::vec3&)>;

  // Under fire with less than this share of the oxygen bar left, it walks back into the air...
  static constexpr float c_RetreatShare = 0.35f;
  // ...and goes back to a fight, or to meet a guard, once the bar is this full again.
  static constexpr float c_ReadyShare = 0.95f;
  // The share of a full bar a camp may cost, all its guards fought one after the other: a camp
  // fights on while the astronaut gets his breath back, so it is taken on in one go or not at all.
  static constexpr float c_CampShare = 0.6f;
  // A lone guard does not heal while he breathes: it may take this many bars.
  static constexpr float c_GuardBars = 2;
  // How long the units a fallen guard left are worth a detour.
  static constexpr double c_CollectSeconds = 12;

  explicit CombatPlanner(const IScreenView& _View) : m_View(_View) {}

  // A new planet: nothing seen so far holds.
  void Forget();
  void Remember(const Sight& _Sight);
  // What a fight asks for now (retreat, fight, pick up a reward), before any errand.
  std::optional<Order> Urgent(const Sight& _Sight);
  // A guard worth meeting for its reward; `_Wanted` holds the kinds the price labels ask for.
  std::optional<Order> Seek(const Sight& _Sight, const std::map<std::string, int>& _Wanted, const CanGo& _CanGo) const;
  // Near a guard it would not beat yet.
  bool Dangerous(const Sight& _Sight, const glm::vec3& _Point) const;
  // It knows a guard in reach that its gun is too weak for.
  bool WantsFirePower(const Sight& _Sight, const CanGo& _CanGo) const;

 private:
  struct Known {
    EnemySight enemy;
    double seen = 0;
  };
  struct Fallen {
    glm::vec3 where{0};
    std::string kind;
    double time = 0;
  };

  // The oxygen a fight with the guard costs (for a camp guard, with the whole camp).
  float FightCost(const Sight& _Sight, const EnemySight& _Enemy) const;
  bool Beatable(const Sight& _Sight, const EnemySight& _Enemy) const;
  std::optional<Order> Retreat(const Sight& _Sight, const std::vector<const EnemySight*>& _Engaged) const;
  std::optional<Order> Collect(const Sight& _Sight);

  const IScreenView& m_View;
  std::map<std::string, Known> m_Known;
  std::set<std::string> m_FallenIds;  // guards seen dying, until they are gone
  std::vector<Fallen> m_Fallen;
  bool m_Retreating = false;
};

}  // namespace autoplay
