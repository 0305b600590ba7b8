#pragma once
#include <optional>
#include <string>

#include <glm/vec3.hpp>

#include "autoplay/view/Sight.h"

namespace autoplay {

// The agent's errands at the production machines, as a player runs them between his other work:
// empty an extractor once it holds half its places (standing within its reach until it is empty
// or the bag is full), and, with a bag nearly full, pay what he carries of a converter's input kind
// into its pad. An hourly mine's claim is a button on screen, which the agent presses like any
// other. Unlocking a machine is paying its price label, which the agent's work already does.
class MachineErrands {
 public:
  enum class Kind { COLLECT, FEED };
  struct Errand {
    Kind kind = Kind::COLLECT;
    std::string id;  // the machine or pad
    std::string currency;
    glm::vec3 point{0};
    float arrive = 0.5f;
  };

  // An extractor this full is worth the walk.
  static constexpr float c_CollectShare = 0.5f;
  // The bag this full makes the converter worth feeding, with at least this many units of its kind.
  static constexpr float c_FeedBagShare = 0.8f;
  static constexpr int c_FeedLeast = 3;
  // Farther machines are left for later.
  static constexpr float c_Range = 25;

  // The errand worth running now, nearest first; nullopt when none is.
  static std::optional<Errand> Choose(const Sight& _Sight);
  // Whether standing there (or walking there) still makes sense.
  static bool StillWorth(const Sight& _Sight, const Errand& _Errand);

 private:
  static bool CanTake(const PlayerSight& _Me, const std::string& _Kind);
  static const MachineSight* FindMachine(const Sight& _Sight, const std::string& _Id);
  static const FeedSight* FindFeed(const Sight& _Sight, const std::string& _Id);
};

}  // namespace autoplay
