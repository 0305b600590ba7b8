#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/World.h"
#include "engine/render/FogMask.h"
#include "engine/render/ModelLibrary.h"

namespace eng {

// Linear distance fog: nothing before `start`, full `color` from `end` on.
struct Fog {
  bool enabled = true;
  float start = 30;
  float end = 80;
  glm::vec4 color{0.72f, 0.86f, 0.95f, 1};
};

// What every view of a world shares, with or without a GL context: the screen size in pixels (for
// camera conversions in headless runs too), the fog, the ambient light, the elapsed render time and
// the model and material library. Lives in the world as a module; Of() adds it on first use.
class RenderSettings final : public WorldSystem {
 public:
  static RenderSettings& Of(World& world);

  void OnStage(FrameStage) override {}

  glm::ivec2 ScreenSize() const { return m_ScreenSize; }
  void SetScreenSize(glm::ivec2 size);

  Fog fog;
  FogMask fogMask;
  // Soft hemisphere ambient: `ambientSky` from above blending to `ambientGround` from below.
  glm::vec3 ambientSky{0.62f, 0.68f, 0.78f};
  glm::vec3 ambientGround{0.42f, 0.38f, 0.34f};

  ModelLibrary& Models() { return m_Models; }

 private:
  glm::ivec2 m_ScreenSize{540, 960};
  ModelLibrary m_Models;
};

}  // namespace eng
