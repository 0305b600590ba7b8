#pragma once
#include <string>

namespace eng {
class DataErrors;
class Object;
}  // namespace eng

namespace game {

// Checks a built level's rescued workers and their houses for what would leave a worker idle for
// ever: every worker names his house and a resource with a kind, is never revived by the player's
// own bubble, and his house's zone takes that kind; every house has a zone and a worker. Problems
// are reported against `_File` with the object's path. True when all is sound.
class WorkerCheck {
 public:
  static bool Check(const eng::Object& _Level, const std::string& _File, eng::DataErrors& _Errors);
};

}  // namespace game
