/*
 * Gives a canvas its scale and its camera, and passes layout on to UiSystem. An overlay derives
 * its scale from the screen size and the reference resolution, a world canvas from its transform.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/UiSystem.h"

#include "engine/data/Fields.h"

namespace eng::ui {

// Listed in the order of the CanvasMode enumerators.
ENG_ENUM_NAMES(CanvasMode, "overlay", "world");

void Canvas::BindFields(Fields<Canvas>& f) {
  f("m_Mode", &Canvas::m_Mode);
  f("m_SortOrder", &Canvas::m_SortOrder);
  f("m_ReferenceResolution", &Canvas::m_ReferenceResolution);
  f("m_MatchWidthOrHeight", &Canvas::m_MatchWidthOrHeight).Range(0, 1);
  f("m_FaceCamera", &Canvas::m_FaceCamera);
  f("m_EventCamera", &Canvas::m_EventCamera);
}
ENG_COMPONENT(Canvas);

float Canvas::ScaleFactor() const {
  if (!IsOverlay()) return GetTransform().LossyScale().x;
  const glm::vec2 screen(RenderSettings::Of(GetWorld()).ScreenSize());
  // At least 1 per axis, so a zero reference size cannot divide by zero.
  const glm::vec2 ref = glm::max(m_ReferenceResolution, glm::vec2(1));
  // A blend in log space: halfway between two ratios is their geometric mean.
  const float w = std::log2(screen.x / ref.x), h = std::log2(screen.y / ref.y);
  const float m = std::clamp(m_MatchWidthOrHeight, 0.f, 1.f);
  // With a 540 x 960 reference, a 1080 x 960 screen has ratios 2 and 1, so w is 1 and h is 0; a
  // match of 0.5 gives 2^0.5, about 1.41.
  return std::exp2(w + (h - w) * m);
}

Camera* Canvas::EventCamera() const {
  if (Camera* c = m_EventCamera.Get()) return c;
  return Camera::Main(GetWorld());
}

void Canvas::SetEventCamera(Camera* camera) { m_EventCamera.Reset(camera); }

void Canvas::UpdateLayout() { UiSystem::LayoutCanvas(*this); }

}  // namespace eng::ui
