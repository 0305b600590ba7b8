#pragma once
#include <vector>

#include "game/framework/SingletonMB.h"
#include "game/economy/grinding/IToolProvider.h"

namespace eng {
template <class C>
class Fields;
}  // namespace eng

namespace game {

class ToolData;

// The scene's catalogue of tools: which tool a grinder takes for a currency kind. When created it
// loads every ToolData record of the "Tools" folder; a kind no tool harvests cannot be ground.
class ToolManager : public SingletonMB<ToolManager>, public IToolProvider {
 public:
  // The folder below data/records that holds the tool records.
  static constexpr const char* c_ToolsFolder = "Tools";

  // Every tool, in the order of the record files; the first one that harvests a kind wins.
  std::vector<const ToolData*> m_Tools;

  static void BindFields(eng::Fields<ToolManager>&) {}

  // The first tool that harvests the kind, or nullptr.
  const ToolData* GetTool(const CurrencyData& _Kind) const;

  // IToolProvider.
  const eng::Template* GetToolTemplate(const CurrencyData& _Kind) const override;

 protected:
  void OnCreate() override;
};

}  // namespace game
