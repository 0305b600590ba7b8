#include "game/bonus/perma/PermaBonusData_Multiplier.h"

#include <algorithm>

namespace game {

namespace {
// Offsets add up in float: 1 - 0.1 - 0.1 lands a hair above 0.8, which must count as 0.8.
constexpr float c_Tolerance = 1e-4f;
}  // namespace

bool PermaBonusData_Multiplier::CanAppear() const { return GetValue() > m_MinPercent + c_Tolerance; }

void PermaBonusData_Multiplier::Apply() const { SetValue(std::max(0.f, GetValue() + m_PercentOffset)); }

}  // namespace game
