#pragma once
#include "engine/core/Ref.h"
#include "game/framework/helpers/Link.h"

namespace eng {
class Object;
template <class C>
class Fields;
}  // namespace eng

namespace game {

// A quadratic curve between its two nodes, bent towards a control point.
class Link_Bezier : public Link {
 public:
  static constexpr float c_LengthPrecision = 0.01f;
  static constexpr float c_GizmosPrecision = 0.1f;

  eng::Ref<eng::Object> m_ControlTr;

  static void BindFields(eng::Fields<Link_Bezier>& f);

  glm::vec3 GetPositionByTime(float _Time) override;
  // Distance is mapped to time linearly over the curve's length (a zero length gives the from-node).
  glm::vec3 GetPositionByDistance(float _Distance) override;
  void ComputeCache() override;

 private:
  glm::vec3 ControlPosition() const;
};

}  // namespace game
