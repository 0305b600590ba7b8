#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ray.h"
#include "engine/render/RenderTarget.h"

namespace eng {

template <class C>
class Fields;

// A perspective view (or, with m_Orthographic, a parallel one) from its object's transform, looking
// along the object's forward (+Z) with its up (+Y). Screen points are in pixels of the screen (or of
// the render target) with the origin at the bottom left; a screen point's z is the depth in world
// units along the camera's forward (negative: behind the camera). Enabled cameras render every frame in order of m_Depth; a
// disabled one renders once after the frame's updates when asked with RenderOnce().
class Camera : public Component {
 public:
  enum class ClearMode { Color, DepthOnly, None };

  float Aspect() const;
  glm::ivec2 PixelSize() const;
  glm::mat4 ViewMatrix() const;
  glm::mat4 ProjectionMatrix() const;
  glm::mat4 ViewProjection() const { return ProjectionMatrix() * ViewMatrix(); }

  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  // (x, y) in pixels and z the depth along the forward: the world point there.
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screenAndDepth) const;
  // From the near plane through the screen point, unit direction.
  Ray ScreenPointToRay(const glm::vec2& screen) const;

  // Layers drawn: every layer when m_CullingLayers is empty, else the named ones (unknown names
  // log an error and are ignored). SetCullingMask overrides the names.
  std::uint32_t CullingMask() const;
  void SetCullingMask(std::uint32_t mask);
  bool Draws(int layer) const { return layer >= 0 && layer < 32 && (CullingMask() >> layer) & 1u; }

  ClearMode GetClearMode() const { return m_ClearMode; }
  const RenderTargetPtr& Target() const { return m_Target; }
  void SetTarget(RenderTargetPtr target) { m_Target = std::move(target); }

  // Asks for one render after this frame's updates, also while disabled.
  void RenderOnce() { m_RenderRequested = true; }
  bool RenderRequested() const { return m_RenderRequested; }
  void ClearRenderRequest() { m_RenderRequested = false; }

  // The camera flagged m_IsMain (first in creation order), found even while it or its object is
  // disabled; otherwise the first enabled camera; nullptr when there is none.
  static Camera* Main(World& world);

  static void BindFields(Fields<Camera>& f);

  float m_FieldOfView = 50;  // vertical, degrees
  // Parallel projection: m_OrthographicSize is half the view's height in world units (the width
  // follows the aspect); the field of view is then unused.
  bool m_Orthographic = false;
  float m_OrthographicSize = 5;
  float m_NearClip = 0.3f;
  float m_FarClip = 300;
  bool m_IsMain = false;
  int m_Depth = 0;
  std::vector<std::string> m_CullingLayers;
  ClearMode m_ClearMode = ClearMode::Color;  // in data: "color", "depth" or "none"
  glm::vec4 m_BackgroundColor{0.72f, 0.86f, 0.95f, 1};
  // Clears to the fog colour, so the far landscape melts into the sky.
  bool m_FogAsBackground = true;

 private:
  RenderTargetPtr m_Target;
  bool m_RenderRequested = false;
  bool m_HasMaskOverride = false;
  std::uint32_t m_MaskOverride = ~0u;
};

}  // namespace eng
