#pragma once
#include <string>

namespace eng {
class DataErrors;
class Object;
}  // namespace eng

namespace game {

// Checks a built level's guards for what would leave a fight unreadable or broken: every guard (the
// spots' guard templates and the placed camp guards) has a life bar, a bullet and an animator; every
// enemy spot has a guard template and its own trigger volume on the "Trigger" layer; every group of
// camp guards names only guards that exist and a blocker to remove. Problems are reported against
// `_File` with the object's path. True when all is sound.
class CombatCheck {
 public:
  static bool Check(const eng::Object& _Level, const std::string& _File, eng::DataErrors& _Errors);
};

}  // namespace game
