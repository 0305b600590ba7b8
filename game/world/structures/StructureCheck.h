#pragma once
#include <string>

namespace eng {
class DataErrors;
class Object;
}  // namespace eng

namespace game {

// Checks a built level's structures for what would leave them dead in play: each teleporter names
// another that names it back; a bridge a bubble builds names that bubble and one of its levels; a
// path follower has a model and a path of two nodes or more; a deposit has the extractor it shows.
// Problems are reported against `_File` with the object's path and the field. True when all is sound.
class StructureCheck {
 public:
  static bool Check(const eng::Object& _Level, const std::string& _File, eng::DataErrors& _Errors);
};

}  // namespace game
