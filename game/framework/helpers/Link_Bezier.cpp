/*
 * Evaluates a quadratic Bezier curve from the live positions of its nodes and control point. Only
 * the length is cached, measured by sampling the curve, and it serves to turn a distance into a
 * time.
 */
#include "game/framework/helpers/Link_Bezier.h"

#include <glm/geometric.hpp>

#include "engine/core/MathUtil.h"
#include "engine/data/Fields.h"
#include "game/framework/helpers/Node.h"

namespace game {

ENG_COMPONENT(Link_Bezier);

void Link_Bezier::BindFields(eng::Fields<Link_Bezier>& f) {
  Link::BindFields(f);
  f("m_ControlTr", &Link_Bezier::m_ControlTr);
}

glm::vec3 Link_Bezier::ControlPosition() const {
  if (auto* control = m_ControlTr.Get()) return control->GetTransform().Position();
  // Without a control point the curve is the straight segment.
  return (FromPosition() + ToPosition()) * 0.5f;
}

glm::vec3 Link_Bezier::GetPositionByTime(float _Time) {
  const float u = 1 - _Time;
  // The three weights add up to 1; at time 0.5 they are 0.25, 0.5 and 0.25.
  return u * u * FromPosition() + 2 * u * _Time * ControlPosition() + _Time * _Time * ToPosition();
}

void Link_Bezier::ComputeCache() {
  // The sum of the chords between samples c_LengthPrecision apart, then the chord to the end.
  float length = 0;
  glm::vec3 previous = FromPosition();
  // A precision of 0.01 gives 100 steps: 99 inner samples and 100 chords.
  const int steps = static_cast<int>(1.0f / c_LengthPrecision);
  for (int i = 1; i < steps; ++i) {
    const glm::vec3 p = GetPositionByTime(static_cast<float>(i) * c_LengthPrecision);
    length += glm::distance(previous, p);
    previous = p;
  }
  length += glm::distance(previous, ToPosition());
  m_Length = length;
  m_HasCache = true;
}

glm::vec3 Link_Bezier::GetPositionByDistance(float _Distance) {
  if (!m_HasCache) ComputeCache();
  if (m_Length <= 1e-6f) return FromPosition();
  // On a length of 10, distance 2.5 gives time 0.25. Distances outside the curve stop at its ends.
  return GetPositionByTime(eng::Clamp01(_Distance / m_Length));
}

}  // namespace game
