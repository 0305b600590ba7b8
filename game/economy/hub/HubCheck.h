#pragma once
#include <string>

namespace eng {
class DataErrors;
class Object;
}  // namespace eng

namespace game {

// Checks a built level's HUB economy for what would leave workers stuck or the HUB unreadable: HUB
// workers need a HUB with a waiting spot each, a house each (and every house a worker of its own),
// and are never revived by the player's own bubble; the HUB's label placements cover every row count
// of its label; the food depot's foods are worth something. Problems are reported against `_File`
// with the object's path. True when all is sound.
class HubCheck {
 public:
  static bool Check(const eng::Object& _Level, const std::string& _File, eng::DataErrors& _Errors);
};

}  // namespace game
