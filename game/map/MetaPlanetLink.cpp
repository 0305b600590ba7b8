/*
 * Lays one link of the map between two world points. Init hands the points and the active flag to
 * three optional parts: the line, an effect object and the mesh renderer's material. A part whose
 * reference is empty is skipped, and the others are still set up.
 */
#include "game/map/MetaPlanetLink.h"

#include <glm/glm.hpp>

#include "engine/core/MathUtil.h"
#include "engine/core/Object.h"
#include "engine/data/Fields.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/framework/helpers/LineRendererPlus.h"

namespace game {

ENG_COMPONENT(MetaPlanetLink);

void MetaPlanetLink::BindFields(eng::Fields<MetaPlanetLink>& f) {
  f("m_LinkRenderer", &MetaPlanetLink::m_LinkRenderer);
  f("m_LinkMeshRenderer", &MetaPlanetLink::m_LinkMeshRenderer);
  f("m_LinkEffect", &MetaPlanetLink::m_LinkEffect);
}

void MetaPlanetLink::Init(const glm::vec3& _FromPos, const glm::vec3& _ToPos, bool _IsActiveLink) {
  // The line gets its points in this object's own space; the w of 1 below makes the inverse matrix
  // undo the translation too.
  const glm::mat4 toLocal = glm::inverse(GetObject().GetTransform().LocalToWorld());
  if (LineRendererPlus* line = m_LinkRenderer.Get()) {
    line->SetPositions({glm::vec3(toLocal * glm::vec4(_FromPos, 1)), glm::vec3(toLocal * glm::vec4(_ToPos, 1))});
    line->Generate();
  }
  if (eng::Object* effect = m_LinkEffect.Get()) {
    effect->SetActive(_IsActiveLink);
    const glm::vec3 along = _ToPos - _FromPos;
    // Two coinciding points give no direction to normalize, so the effect then keeps the identity
    // rotation.
    effect->GetTransform().SetPositionAndRotation(
        _FromPos, glm::length(along) > 1e-5f ? eng::LookRotation(glm::normalize(along)) : glm::quat(1, 0, 0, 0));
  }
  if (eng::MeshRenderer* renderer = m_LinkMeshRenderer.Get()) {
    eng::Material& material = renderer->OwnMaterial();
    glm::vec4 color = material.Color();
    color.w = _IsActiveLink ? 1.f : c_InactiveAlpha;
    material.SetColor(color);
  }
}

}  // namespace game
