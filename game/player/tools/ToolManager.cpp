/*
 * Loads the tool records when the component is created, reports the incomplete ones, and then
 * answers which tool or template belongs to a currency kind. GetToolTemplate builds on GetTool,
 * which searches m_Tools from the front on each call, so the load order decides between tools that
 * share a kind.
 */
#include "game/player/tools/ToolManager.h"

#include "engine/core/Log.h"
#include "engine/data/DataLibrary.h"
#include "engine/data/Fields.h"
#include "engine/data/Template.h"
#include "game/player/tools/ToolData.h"

namespace game {

ENG_COMPONENT(ToolManager);

void ToolManager::OnCreate() {
  const eng::DataLibrary* library = eng::DataLibrary::Of(GetWorld());
  if (!library) {
    // Tests and tools may fill the list themselves; a game without data has nothing to load.
    if (m_Tools.empty()) eng::Log::Warning("[ToolManager] No data library in this world: no tools, nothing can be ground");
    // Whatever m_Tools already holds is kept, so lookups work on a list filled by hand.
    return;
  }
  m_Tools = library->LoadAll<ToolData>(c_ToolsFolder);
  // Rebuilds the record's path from its id, so that each message points to the file to edit.
  const auto file = [&](const ToolData& _Tool) {
    return library->DisplayPath(library->Dir() / "records" / c_ToolsFolder / (_Tool.Id() + ".json"));
  };
  for (const ToolData* tool : m_Tools) {
    // A record with a gap is reported but stays in the list: GetTool can still return a tool
    // without a template, and GetToolTemplate then gives nullptr for its kinds.
    if (!tool->m_ToolTemplate)
      eng::Log::Error("[ToolManager] " + file(*tool) + ": /m_ToolTemplate: no tool template; its kinds cannot be ground");
    if (tool->m_Currencies.empty())
      eng::Log::Warning("[ToolManager] " + file(*tool) + ": /m_Currencies: the tool harvests no kind");
  }
  if (m_Tools.empty())
    eng::Log::Warning("[ToolManager] No tool records in " +
                      library->DisplayPath(library->Dir() / "records" / c_ToolsFolder) + ": nothing can be ground");
}

const ToolData* ToolManager::GetTool(const CurrencyData& _Kind) const {
  // The null check matters for lists filled by hand.
  for (const ToolData* tool : m_Tools)
    if (tool && tool->IsUsable(_Kind)) return tool;
  return nullptr;
}

const eng::Template* ToolManager::GetToolTemplate(const CurrencyData& _Kind) const {
  const ToolData* tool = GetTool(_Kind);
  return tool ? tool->m_ToolTemplate : nullptr;
}

}  // namespace game
