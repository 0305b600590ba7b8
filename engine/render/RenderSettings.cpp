/*
 * Finds or adds a world's render settings and keeps both sides of its screen size at 1 or more.
 */
#include "engine/render/RenderSettings.h"

#include <algorithm>

namespace eng {

RenderSettings& RenderSettings::Of(World& world) {
  if (auto* s = world.GetSystem<RenderSettings>()) return *s;
  return world.AddSystem<RenderSettings>();
}

void RenderSettings::SetScreenSize(glm::ivec2 size) { m_ScreenSize = glm::max(size, glm::ivec2(1)); }

}  // namespace eng
