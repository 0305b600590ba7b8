#pragma once
#include <string>

namespace eng {
class DataErrors;
class Object;
}  // namespace eng

namespace game {

// Checks a built level's production machines for what would break them in play: each has its
// level record, and every step of it carries each value the machine reads (an extractor its period
// and its places, an hourly one its batch); its look has a material for every level; the hourly
// widget's text has the "%v" the batch goes into; no two machines keep their state under the same
// save key. Machine problems are reported against `_File` with the object's path, record steps
// against the record's file with the step's path. True when all is sound.
class MachineCheck {
 public:
  static bool Check(const eng::Object& _Level, const std::string& _File, eng::DataErrors& _Errors);
};

}  // namespace game
