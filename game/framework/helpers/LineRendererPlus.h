#pragma once
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Mesh;
class MeshRenderer;
template <class C>
class Fields;
}  // namespace eng

namespace game {

// A flat ribbon mesh along a list of points, lying in the plane of the points and the vertical
// (the links between planets on the map). Its texture runs along the ribbon in units of its
// half width, so a dashed texture keeps its proportions.
class LineRendererPlus : public eng::Component {
 public:
  eng::Ref<eng::MeshRenderer> m_MeshRenderer;  // found or added on this object
  float m_Thickness = 0.1f;                    // half the ribbon's width
  std::vector<glm::vec3> m_Positions;          // in the object's space, at least two

  static void BindFields(eng::Fields<LineRendererPlus>& f);

  void SetPositions(std::vector<glm::vec3> _Positions) { m_Positions = std::move(_Positions); }
  // Builds the ribbon into a mesh named "Line" and gives it to the renderer. Fewer than two
  // points give an empty mesh.
  void Generate();
  // The mesh built for a list of points (what Generate hands to the renderer).
  static std::shared_ptr<eng::Mesh> BuildMesh(const std::vector<glm::vec3>& _Positions, float _Thickness);
};

}  // namespace game
