/*
 * Builds a target of at least 1x1 pixel (0 by -5 becomes 1x1) with a placeholder texture.
 */
#include "engine/render/RenderTarget.h"

#include <algorithm>

namespace eng {

RenderTarget::RenderTarget(std::string name, int width, int height)
    : m_Name(std::move(name)), m_Width(std::max(1, width)), m_Height(std::max(1, height)) {
  m_Texture = Texture::Solid(m_Name, glm::vec4(0, 0, 0, 0));
}

}  // namespace eng
