/*
 * Binds a tool record to its data fields, asking for a template whose root is an IGrindingTool,
 * and answers whether the tool harvests a given currency kind.
 */
#include "game/player/tools/ToolData.h"

#include <algorithm>

#include "engine/data/Fields.h"
#include "engine/data/Template.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/economy/grinding/IGrindingTool.h"

namespace game {

ENG_RECORD(ToolData);

void ToolData::BindFields(eng::Fields<ToolData>& f) {
  f("m_ToolTemplate", &ToolData::m_ToolTemplate).Required().RootNeeds<IGrindingTool>("tool component");
  f("m_Currencies", &ToolData::m_Currencies);
}

bool ToolData::IsUsable(const CurrencyData& _Kind) const {
  // Kinds are compared by address, so the argument must be the same record object the list points
  // to, not a copy of it.
  return std::find(m_Currencies.begin(), m_Currencies.end(), &_Kind) != m_Currencies.end();
}

}  // namespace game
