#pragma once
#include <string>

namespace eng {
class DataErrors;
class DataLibrary;
class Object;
}  // namespace eng

namespace game {

// Checks a built level (a planet's template instance) for the mistakes the data checker cannot see
// field by field: names that feed save keys used twice (bubble spots, the needs under one spot,
// placed units under one parent), references a level needs left empty (the start spot, the kinds
// of needs and resources), needs that ask for a kind the planet does not offer, which could
// never be paid, guards that could not fight (CombatCheck), and the missions: lists without holes,
// unique step names, required references set, no placeholder the kind leaves unfilled. Each problem
// is reported against `_File` with the object's path.
class LevelCheck {
 public:
  // True when the level is sound.
  static bool Check(const eng::Object& _Level, const std::string& _File, eng::DataErrors& _Errors);
  // Every planet's level of the library, each built in a scratch world and checked; part of the
  // data check the game and the checker share.
  static void CheckAll(const eng::DataLibrary& _Library, eng::DataErrors& _Errors);
};

}  // namespace game
