/*
 * Finds a phase's name by using its number as an index; numbers outside the table, negative ones
 * included, give "?".
 */
#include "game/framework/GamePhase.h"

namespace game {

const std::string& GamePhaseName(GamePhase phase) {
  static const std::string unknown = "?";
  const auto& names = EngEnumNames(static_cast<GamePhase*>(nullptr));
  auto index = static_cast<std::size_t>(phase);
  return index < names.size() ? names[index] : unknown;
}

}  // namespace game
