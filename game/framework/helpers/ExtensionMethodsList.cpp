/*
 * Keeps the logging and the choice of the reported index out of the header's templates.
 */
#include "game/framework/helpers/ExtensionMethodsList.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace game {

void ExtensionMethodsList::LogError(const std::string& _Text) { eng::Log::Error(_Text); }

int ExtensionMethodsList::BadIndex(int _First, int _Second, int _Count) {
  // Indexes -3 and 7 report -3; 4 and 9 report 9.
  if (_First < 0 || _Second < 0) return std::min(_First, _Second);
  (void)_Count;
  return std::max(_First, _Second);
}

}  // namespace game
