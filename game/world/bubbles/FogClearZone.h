#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/world/bubbles/IFogClearZone.h"

namespace eng {
class MeshRenderer;
template <class C>
class Fields;
}  // namespace eng

namespace game {

// A flat disc that clears the fog around a point outside the bubbles (metal lying in the fog, the
// spaceship, a mission's target). Its own material tells the fog shader where the hole is and how
// soft its edge is; the disc is scaled to cover the hole.
class FogClearZone : public eng::Component, public IFogClearZone {
 public:
  eng::Ref<eng::MeshRenderer> m_Renderer;

  static void BindFields(eng::Fields<FogClearZone>& f);

  void Init(const glm::vec3& _Center, float _Radius, float _Thickness) override;
};

}  // namespace game
