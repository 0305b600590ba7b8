#pragma once
#include <vector>

#include "engine/data/Record.h"

namespace eng {
class Template;
template <class C>
class Fields;
}  // namespace eng

namespace game {

class CurrencyData;

// One tool as the designers describe it: the template put in a grinder's hand and the currency
// kinds it harvests (an axe for wood, a pickaxe for the ores...). Records of data/records/Tools.
class ToolData : public eng::Record {
 public:
  // The tool to create in the hand: a template whose root carries a Tool.
  const eng::Template* m_ToolTemplate = nullptr;
  std::vector<const CurrencyData*> m_Currencies;

  static void BindFields(eng::Fields<ToolData>& f);

  // True when this tool harvests the kind.
  bool IsUsable(const CurrencyData& _Kind) const;
};

}  // namespace game
