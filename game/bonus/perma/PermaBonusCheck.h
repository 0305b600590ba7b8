#pragma once

namespace eng {
class DataErrors;
class DataLibrary;
}  // namespace eng

namespace game {

// The checks of the permanent-bonus records (data/records/PermaBonuses): each has a key of its own
// (listeners and video placements tell the kinds apart by it) and an upgrade kind names its upgrade.
// The game and outpost-check run them with the other whole-data checks.
class PermaBonusCheck {
 public:
  static bool Check(const eng::DataLibrary& _Library, eng::DataErrors& _Errors);
};

}  // namespace game
