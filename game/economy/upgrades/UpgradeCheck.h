#pragma once
#include <vector>

namespace eng {
class DataErrors;
class DataLibrary;
}  // namespace eng

namespace game {

class UpgradeData;

// The checks on the character upgrade records, shared by the desk (which leaves out a record it
// cannot sell) and the data checker (which also wants the whole catalogue the player relies on).
class UpgradeCheck {
 public:
  static constexpr const char* c_Folder = "Upgrades";
  // The keys the astronaut reads; each must exist once.
  static constexpr const char* c_Keys[] = {"Speed", "Life", "Stacking", "Grinding", "FireRate"};

  // The records the desk can use, in folder order: a save key, at least one step, a known currency
  // kind, a key no earlier record took. Each left-out record adds an error naming its file.
  static std::vector<const UpgradeData*> UsableRecords(const eng::DataLibrary& _Library, eng::DataErrors& _Errors);
  // UsableRecords, plus: every key of c_Keys exists, and "Stacking" and "Grinding" end (the bonuses
  // that fill them up to their last step need one). True when nothing was found.
  static bool Check(const eng::DataLibrary& _Library, eng::DataErrors& _Errors);
};

}  // namespace game
