#pragma once
#include <string>

namespace eng {
class DataErrors;
class DataLibrary;
}  // namespace eng

namespace game {

class BonusData;

// The checks of the bonus records (data/records/Bonuses): each has a pickup whose root carries a
// Bonus, a chest names the resource it holds, and a rewarded bonus has a key some listener knows.
// The game and outpost-check run them with the other whole-data checks; the game also skips a
// record that fails them (Usable), so one bad record switches that bonus off and nothing else.
class BonusCheck {
 public:
  static constexpr const char* c_Folder = "Bonuses";

  // Adds the problems of one record; true when it can be offered.
  static bool CheckRecord(const eng::DataLibrary& _Library, const BonusData& _Data, eng::DataErrors& _Errors);
  static bool Check(const eng::DataLibrary& _Library, eng::DataErrors& _Errors);
  // The record can be offered: a pickup template with a Bonus, a chest with a resource.
  static bool Usable(const BonusData& _Data);
  // One of the keys the game's listeners compare.
  static bool IsKnownKey(const std::string& _Key);
};

}  // namespace game
