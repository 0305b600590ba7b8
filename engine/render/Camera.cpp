/*
 * Turns the camera's transform and lens fields into view and projection matrices, and converts
 * between world points and pixels with the same numbers. PixelSize feeds the aspect and both
 * conversions, so setting a render target changes them all. Nothing is cached: each call reads the
 * current fields and transform.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/RenderSettings.h"

#include "engine/data/Fields.h"

namespace eng {

ENG_ENUM_NAMES(Camera::ClearMode, "color", "depth", "none");

void Camera::BindFields(Fields<Camera>& f) {
  f("m_FieldOfView", &Camera::m_FieldOfView).Range(1, 179);
  f("m_Orthographic", &Camera::m_Orthographic);
  f("m_OrthographicSize", &Camera::m_OrthographicSize).Range(0.001, 100000);
  f("m_NearClip", &Camera::m_NearClip).Range(0.001, 1000);
  f("m_FarClip", &Camera::m_FarClip).Range(0.01, 100000);
  f("m_IsMain", &Camera::m_IsMain);
  f("m_Depth", &Camera::m_Depth);
  f("m_CullingLayers", &Camera::m_CullingLayers);
  f("m_ClearMode", &Camera::m_ClearMode);
  f("m_BackgroundColor", &Camera::m_BackgroundColor);
  f("m_FogAsBackground", &Camera::m_FogAsBackground);
}
ENG_COMPONENT(Camera);

glm::ivec2 Camera::PixelSize() const {
  if (m_Target) return {m_Target->Width(), m_Target->Height()};
  return RenderSettings::Of(GetWorld()).ScreenSize();
}

float Camera::Aspect() const {
  glm::ivec2 s = PixelSize();
  return float(s.x) / float(std::max(1, s.y));
}

// Scale is left out, so a scaled object does not stretch the view.
glm::mat4 Camera::ViewMatrix() const {
  const Transform& t = GetTransform();
  glm::mat4 world = glm::translate(glm::mat4(1), t.Position()) * glm::mat4_cast(t.Rotation());
  return glm::inverse(world);
}

glm::mat4 Camera::ProjectionMatrix() const {
  float fov = std::clamp(m_FieldOfView, 1.f, 179.f);
  float nearClip = std::max(1e-4f, m_NearClip);
  float farClip = std::max(nearClip * 1.001f, m_FarClip);
  if (m_Orthographic) {
    const float h = std::max(1e-4f, m_OrthographicSize), w = h * Aspect();
    return glm::orthoLH_NO(-w, w, -h, h, nearClip, farClip);
  }
  // Left-handed: the camera looks along +Z, as every object's forward does.
  return glm::perspectiveLH_NO(glm::radians(fov), Aspect(), nearClip, farClip);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  glm::vec4 view = ViewMatrix() * glm::vec4(world, 1);
  glm::vec4 clip = ProjectionMatrix() * view;
  glm::ivec2 size = PixelSize();
  // In perspective w equals the depth, so a point level with the camera has no projection; the
  // screen centre stands in for it.
  if (std::abs(clip.w) < 1e-12f) return {size.x * 0.5f, size.y * 0.5f, view.z};
  glm::vec2 ndc = glm::vec2(clip) / clip.w;
  return {(ndc.x * 0.5f + 0.5f) * size.x, (ndc.y * 0.5f + 0.5f) * size.y, view.z};
}

// Undoes the projection with trigonometry instead of a matrix inverse. With a parallel size of 5
// and 600 pixels of height, y = 450 gives ndc 0.5, so 2.5 units up.
glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& s) const {
  glm::ivec2 size = PixelSize();
  float ndcX = s.x / float(std::max(1, size.x)) * 2 - 1;
  float ndcY = s.y / float(std::max(1, size.y)) * 2 - 1;
  // Half the view's height at the point's depth: constant for a parallel view.
  float halfHeight = m_Orthographic ? std::max(1e-4f, m_OrthographicSize)
                                    : s.z * std::tan(glm::radians(std::clamp(m_FieldOfView, 1.f, 179.f)) * 0.5f);
  glm::vec3 local(ndcX * halfHeight * Aspect(), ndcY * halfHeight, s.z);
  const Transform& t = GetTransform();
  return t.Position() + t.Rotation() * local;
}

// Two points one unit apart in depth give the direction, so the rays of a parallel view come out
// parallel.
Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
  glm::vec3 nearPoint = ScreenToWorldPoint({screen, m_NearClip});
  glm::vec3 farPoint = ScreenToWorldPoint({screen, m_NearClip + 1});
  return {nearPoint, glm::normalize(farPoint - nearPoint)};
}

// An override wins even when it is 0. A list whose names all fail to resolve gives 0, which draws
// nothing, unlike an empty list.
std::uint32_t Camera::CullingMask() const {
  if (m_HasMaskOverride) return m_MaskOverride;
  if (m_CullingLayers.empty()) return ~0u;
  std::uint32_t mask = 0;
  for (const auto& name : m_CullingLayers) {
    int layer = Layers::ByName(name);
    if (layer >= 0 && layer < 32) mask |= 1u << layer;
  }
  return mask;
}

void Camera::SetCullingMask(std::uint32_t mask) {
  m_HasMaskOverride = true;
  m_MaskOverride = mask;
}

// A flagged camera ends the search at once, even after an enabled fallback was found.
Camera* Camera::Main(World& world) {
  Camera* firstEnabled = nullptr;
  for (Camera* c : world.FindAll<Camera>(true)) {
    if (c->m_IsMain) return c;
    if (!firstEnabled && c->IsActiveAndEnabled()) firstEnabled = c;
  }
  return firstEnabled;
}

}  // namespace eng
