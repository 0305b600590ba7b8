/*
 * On Play, exchanges materials on a list of renderers by editing a local list of each renderer's
 * shared materials and handing it back whole; the immediate flag changes nothing.
 */
#include "game/world/revive/Transformation_SwapMat.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/data/Fields.h"
#include "engine/render/MaterialData.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"

namespace game {

ENG_COMPONENT(Transformation_SwapMat);

void Transformation_SwapMat::BindFields(eng::Fields<Transformation_SwapMat>& f) {
  Transformation::BindFields(f);
  f("m_Renderers", &Transformation_SwapMat::m_Renderers);
  f("m_OldMats", &Transformation_SwapMat::m_OldMats);
  f("m_NewMats", &Transformation_SwapMat::m_NewMats);
}

void Transformation_SwapMat::Play(bool) {
  eng::ModelLibrary& library = eng::RenderSettings::Of(GetWorld()).Models();
  for (const eng::Ref<eng::Renderer>& r : m_Renderers) {
    if (!r) continue;
    std::vector<eng::MaterialPtr> slots = r->SharedMaterials();
    for (std::size_t j = 0; j < m_NewMats.size(); ++j) {
      // An empty entry means "keep this slot". With three slots and m_NewMats holding {empty, B},
      // slot 0 keeps its material, slot 1 becomes B and slot 2 is never visited.
      if (!m_NewMats[j]) continue;
      // More new materials than the renderer has slots is a data error: skip the extra ones.
      if (j >= slots.size()) {
        eng::Log::Warning("Transformation_SwapMat on " + GetObject().Path() + ": material " + std::to_string(j) +
                          " has no slot on " + r->GetObject().Path());
        continue;
      }
      slots[j] = library.GetMaterial(*m_NewMats[j]);
    }
    // The edits so far touched just the local list, so this call is what applies them. The list
    // keeps its length, as extra entries were skipped above.
    r->SetSharedMaterials(std::move(slots));
  }
}

}  // namespace game
