#pragma once
#include <memory>
#include <string>

#include "engine/render/Texture.h"

namespace eng {

// An off-screen image a camera can render into; materials sample it through Texture(), which the
// renderer binds to the target's colour buffer.
class RenderTarget {
 public:
  RenderTarget(std::string name, int width, int height);

  const std::string& Name() const { return m_Name; }
  int Width() const { return m_Width; }
  int Height() const { return m_Height; }
  // Stands for the colour buffer in materials; its own pixels are a placeholder until rendered.
  const TexturePtr& Texture() const { return m_Texture; }

 private:
  std::string m_Name;
  int m_Width, m_Height;
  TexturePtr m_Texture;
};

using RenderTargetPtr = std::shared_ptr<RenderTarget>;

}  // namespace eng
