/*
 * Binds a line's settings to field names and hands out its points in world space, converting them
 * through the object's transform when they are stored in local space.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Transform.h"

#include "engine/data/Fields.h"

namespace eng {

void LineRenderer::BindFields(Fields<LineRenderer>& f) {
  f("m_Positions", &LineRenderer::m_Positions);
  f("m_Width", &LineRenderer::m_Width).Range(0, 100);
  f("m_Color", &LineRenderer::m_Color);
  f("m_WorldSpace", &LineRenderer::m_WorldSpace);
  f("m_Loop", &LineRenderer::m_Loop);
}
ENG_COMPONENT(LineRenderer);

std::vector<glm::vec3> LineRenderer::WorldPositions() const {
  // These points are already final, so moving the object leaves the line where it is.
  if (m_WorldSpace) return m_Positions;
  std::vector<glm::vec3> out;
  out.reserve(m_Positions.size());
  for (const auto& p : m_Positions) out.push_back(GetTransform().TransformPoint(p));
  return out;
}

}  // namespace eng
