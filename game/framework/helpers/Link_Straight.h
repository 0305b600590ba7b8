#pragma once
#include "game/framework/helpers/Link.h"

namespace eng {
template <class C>
class Fields;
}  // namespace eng

namespace game {

// A straight link between its two nodes.
class Link_Straight : public Link {
 public:
  glm::vec3 m_Diff{0};       // to - from
  glm::vec3 m_Direction{0};  // its unit vector (zero for coincident nodes)

  static void BindFields(eng::Fields<Link_Straight>& f);

  glm::vec3 GetPositionByTime(float _Time) override;
  glm::vec3 GetPositionByDistance(float _Distance) override;
  void ComputeCache() override;
};

}  // namespace game
