#include "game/bonus/perma/PermaBonusData_Offset.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace game {

bool PermaBonusData_Offset::CanAppear() const { return GetValue() < m_MaxOffset; }

void PermaBonusData_Offset::Apply() const {
  const std::int64_t value = std::int64_t{GetValue()} + m_Offset;
  // A count never goes below 0 (a negative reward or capacity), nor past what an int holds.
  SetValue(static_cast<int>(std::clamp<std::int64_t>(value, 0, std::numeric_limits<int>::max())));
}

}  // namespace game
