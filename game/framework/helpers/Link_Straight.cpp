/*
 * Places points on the segment between two nodes from a cached offset and direction, added to the
 * live from-node position. Both getters fill the cache on first use.
 */
#include "game/framework/helpers/Link_Straight.h"

#include <glm/geometric.hpp>

#include "engine/data/Fields.h"
#include "game/framework/helpers/Node.h"

namespace game {

ENG_COMPONENT(Link_Straight);

void Link_Straight::BindFields(eng::Fields<Link_Straight>& f) { Link::BindFields(f); }

void Link_Straight::ComputeCache() {
  m_Diff = ToPosition() - FromPosition();
  m_Length = glm::length(m_Diff);
  // Coincident nodes have no direction; every distance then stays on the from-node.
  m_Direction = m_Length > 1e-6f ? m_Diff / m_Length : glm::vec3(0);
  m_HasCache = true;
}

glm::vec3 Link_Straight::GetPositionByTime(float _Time) {
  if (!m_HasCache) ComputeCache();
  return FromPosition() + m_Diff * _Time;
}

glm::vec3 Link_Straight::GetPositionByDistance(float _Distance) {
  if (!m_HasCache) ComputeCache();
  // Not clamped: on a link of length 10, distance 12 lies 2 units past the to-node.
  return FromPosition() + m_Direction * _Distance;
}

}  // namespace game
