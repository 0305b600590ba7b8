#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/map/MetaInterfaces.h"

namespace eng {
class MeshRenderer;
class Object;
template <class C>
class Fields;
}  // namespace eng

namespace game {

class LineRendererPlus;

// The line between two neighbouring planets: bright up to the planet being flown to, faint beyond.
class MetaPlanetLink : public eng::Component, public IMetaPlanetLink {
 public:
  static constexpr float c_InactiveAlpha = 0.2f;

  eng::Ref<LineRendererPlus> m_LinkRenderer;
  eng::Ref<eng::MeshRenderer> m_LinkMeshRenderer;
  eng::Ref<eng::Object> m_LinkEffect;

  static void BindFields(eng::Fields<MetaPlanetLink>& f);

  void Init(const glm::vec3& _FromPos, const glm::vec3& _ToPos, bool _IsActiveLink) override;
};

}  // namespace game
