#include "game/player/tools/ToolData.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/data/DataCheck.h"
#include "engine/data/DataLibrary.h"
#include "engine/data/Fields.h"
#include "engine/data/Template.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/economy/grinding/IGrindingTool.h"
#include "game/player/tools/ToolManager.h"

namespace game {

ENG_RECORD(ToolData);

void ToolData::BindFields(eng::Fields<ToolData>& f) {
  f("m_ToolTemplate", &ToolData::m_ToolTemplate).Required();
  f("m_Currencies", &ToolData::m_Currencies);
}

namespace {

// A tool template without a tool component builds, but the player could never swing it: every
// tool record's template must carry one.
void CheckToolTemplates(const eng::DataLibrary& _Library, eng::DataErrors& _Errors) {
  for (const ToolData* tool : _Library.LoadAll<ToolData>(ToolManager::c_ToolsFolder)) {
    const eng::Template* toolTemplate = tool->m_ToolTemplate;
    if (!toolTemplate) continue;  // reported where the record is read: the field is required
    eng::World world;
    _Library.Install(world);
    eng::DataErrors buildErrors;
    eng::LogCapture quiet;
    eng::Object* root = toolTemplate->Build(world, nullptr, buildErrors);
    if (root && !root->GetComponent<IGrindingTool>())
      _Errors.Add(toolTemplate->File(), "/components",
                  "the tool template '" + toolTemplate->Id() + "' of " + _Library.RecordFile(tool->Id()) +
                      " has no tool component: the player could not use it");
    world.Shutdown();
  }
}

const eng::DataCheck::Registration s_CheckToolTemplates("tool templates", CheckToolTemplates);

}  // namespace

bool ToolData::IsUsable(const CurrencyData& _Kind) const {
  return std::find(m_Currencies.begin(), m_Currencies.end(), &_Kind) != m_Currencies.end();
}

}  // namespace game
