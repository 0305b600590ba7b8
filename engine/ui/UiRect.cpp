/*
 * Answers where an interface rectangle lies and whether a screen point falls in it, using the size
 * and transform of the last layout. WorldCorners and ScreenToLocal call RefreshLayout first, which
 * lays out the root canvas again if it was marked stale, as OnActivate does.
 */
#include "engine/ui/UiRect.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

#include "engine/data/Fields.h"

namespace eng::ui {

void UiRect::BindFields(Fields<UiRect>& f) {
  f("m_AnchorMin", &UiRect::m_AnchorMin);
  f("m_AnchorMax", &UiRect::m_AnchorMax);
  f("m_Pivot", &UiRect::m_Pivot);
  f("m_AnchoredPosition", &UiRect::m_AnchoredPosition);
  f("m_Size", &UiRect::m_Size);
  f("m_Rotation", &UiRect::m_Rotation);
}
ENG_COMPONENT(UiRect);

void UiRect::RefreshLayout() const {
  if (Canvas* root = RootCanvas(); root && root->LayoutStale()) UiSystem::LayoutCanvas(*root);
}

std::array<glm::vec3, 4> UiRect::WorldCorners() const {
  RefreshLayout();
  const glm::vec2 mn = LocalMin(), mx = LocalMax();
  const Transform& t = GetTransform();
  return {t.TransformPoint({mn.x, mn.y, 0}), t.TransformPoint({mn.x, mx.y, 0}), t.TransformPoint({mx.x, mx.y, 0}),
          t.TransformPoint({mx.x, mn.y, 0})};
}

Canvas* UiRect::GetCanvas() const { return GetObject().GetComponentInParent<Canvas>(); }

// Each step looks above the canvas found so far, so nested canvases lead to the outermost; null
// when there is no canvas at all.
Canvas* UiRect::RootCanvas() const {
  Canvas* root = GetCanvas();
  while (root && root->GetObject().Parent())
    if (Canvas* above = root->GetObject().Parent()->GetComponentInParent<Canvas>()) root = above;
    else break;
  return root;
}

void UiRect::OnActivate() {
  // Shown: the places laid out while hidden (if any) may be old.
  if (Canvas* root = RootCanvas()) root->MarkLayoutStale();
}

bool UiRect::ScreenToLocal(glm::vec2 screen, glm::vec2& local, const Camera* camera) const {
  RefreshLayout();
  const Canvas* canvas = GetCanvas();
  const Transform& t = GetTransform();
  if (!canvas || canvas->IsOverlay()) {
    glm::vec3 p = t.InverseTransformPoint({screen.x, screen.y, 0});
    local = {p.x, p.y};
    return std::isfinite(local.x) && std::isfinite(local.y);
  }
  if (!camera) camera = canvas->EventCamera();
  if (!camera) return false;
  const Ray ray = camera->ScreenPointToRay(screen);
  const glm::vec3 normal = t.Forward(), origin = t.Position();
  const float denom = glm::dot(normal, ray.direction);
  if (std::abs(denom) < 1e-6f) return false;
  // Distance along the ray to the plane through the pivot. The check above drops rays almost
  // parallel to the plane, which would divide by nearly zero; the one below drops planes behind
  // the ray's start.
  const float d = glm::dot(origin - ray.origin, normal) / denom;
  if (d < 0) return false;
  glm::vec3 p = t.InverseTransformPoint(ray.origin + ray.direction * d);
  local = {p.x, p.y};
  return true;
}

bool UiRect::ContainsScreenPoint(glm::vec2 screen, const Camera* camera) const {
  glm::vec2 p;
  if (!ScreenToLocal(screen, p, camera)) return false;
  const glm::vec2 mn = LocalMin(), mx = LocalMax();
  // Edges count as inside, so a point on the shared edge of two touching rectangles is in both.
  return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y;
}

}  // namespace eng::ui
