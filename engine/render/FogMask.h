#pragma once
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Texture.h"

namespace eng {

// Ground fog shaped by a mask picture: a camera renders the clear areas (any channel lit) from
// above into a render target, and the main view lays `color` over every point of the ground whose
// (x, 0, z) the mask leaves dark, strongest at ground level and gone at `height`. Points outside
// the mask count as dark. Only the main camera's view gets it (never a render-target camera, which
// could otherwise read the picture it is drawing).
struct FogMask {
  bool enabled = false;
  TexturePtr texture;       // usually a RenderTarget's Texture()
  glm::mat4 viewProj{1};    // the mask camera's view-projection at its last render
  glm::vec4 color{0.78f, 0.84f, 0.9f, 1};
  float density = 0.9f;     // opacity of the fog where the mask is fully dark, 0..1
  float height = 5;         // world height over the ground (y = 0) where the fog has thinned out
};

}  // namespace eng
