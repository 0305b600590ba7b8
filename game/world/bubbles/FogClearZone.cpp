/*
 * Cuts a round hole in the fog by handing centre, radius and edge thickness to a disc's material
 * and sizing the disc to match.
 */
#include "game/world/bubbles/FogClearZone.h"

#include <glm/vec4.hpp>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/data/Fields.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace game {

ENG_COMPONENT(FogClearZone);

void FogClearZone::BindFields(eng::Fields<FogClearZone>& f) { f("m_Renderer", &FogClearZone::m_Renderer); }

void FogClearZone::Init(const glm::vec3& _Center, float _Radius, float _Thickness) {
  eng::MeshRenderer* renderer = m_Renderer.Get();
  if (!renderer) {
    eng::Log::Warning("FogClearZone " + GetObject().Path() + ": no disc renderer, the fog is not cleared");
    return;
  }
  // The renderer's own material: zones share the template's material, each cuts its own hole.
  eng::Material& material = renderer->OwnMaterial();
  material.SetVector("_Center", glm::vec4(_Center, 0));
  material.SetFloat("_Radius", _Radius);
  material.SetFloat("_Thickness", _Thickness);
  // Width and depth take the diameter, so radius 3 gives a scale of 6 in x and z; height stays 1
  // and the edge thickness adds nothing.
  renderer->GetTransform().SetLocalScale(glm::vec3(2 * _Radius, 1, 2 * _Radius));
}

}  // namespace game
