/*
 * Switches one material slot of a renderer between a normal and a golden material. Apply checks
 * the renderer, the chosen material and the slot in turn, and changes nothing unless all three are
 * present.
 */
#include "game/player/tools/ToolRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/data/Fields.h"
#include "engine/render/MaterialData.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"

namespace game {

ENG_STRUCT(ToolRenderer);

void ToolRenderer::BindFields(eng::Fields<ToolRenderer>& f) {
  f("m_Renderer", &ToolRenderer::m_Renderer);
  f("m_MatIndex", &ToolRenderer::m_MatIndex).Range(0, 7);
  f("m_NormalMat", &ToolRenderer::m_NormalMat);
  f("m_GoldenMat", &ToolRenderer::m_GoldenMat);
}

bool ToolRenderer::Apply(bool _IsGolden, const std::string& _ToolPath) const {
  eng::Renderer* renderer = m_Renderer.Get();
  const eng::MaterialData* material = _IsGolden ? m_GoldenMat : m_NormalMat;
  // Just the material asked for is checked, so a part without a golden material can still be set
  // to its normal one.
  if (!renderer || !material) {
    eng::Log::Warning("Tool " + _ToolPath + ": a tool renderer has no renderer or no " +
                      (_IsGolden ? "golden" : "normal") + " material");
    return false;
  }
  // A negative index becomes slot 0; cast directly, it would wrap to a huge unsigned number.
  const std::size_t slot = static_cast<std::size_t>(m_MatIndex < 0 ? 0 : m_MatIndex);
  // Slots count from 0, so a renderer with two materials accepts 0 and 1 and refuses 2.
  if (slot >= renderer->MaterialCount()) {
    eng::Log::Warning("Tool " + _ToolPath + ": " + renderer->GetObject().Path() + " has no material slot " +
                      std::to_string(slot));
    return false;
  }
  // The material record is turned into a render material by the model library of the renderer's
  // own world.
  renderer->SetSharedMaterial(slot, eng::RenderSettings::Of(renderer->GetWorld()).Models().GetMaterial(*material));
  return true;
}

}  // namespace game
