/*
 * Places a marker for each filled slot once per late tick. PlaceMarker projects the marker's world
 * position through the camera, and ComputePlacement compares that point with the cached margin
 * rectangle: inside it the marker's object is switched off, outside it the point is clamped to the
 * rectangle and the arrow is turned. Init caches the screen size and the margin rectangle, and
 * runs again when the screen size changes. Callers hold slot indices rather than pointers, so
 * m_Markers may grow and reuse slots but must not be compacted.
 */
#include "game/framework/feedback/markers/ScreenMarkersManager.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/data/Template.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "game/framework/feedback/markers/ScreenMarker.h"

namespace game {

ENG_COMPONENT(ScreenMarkersManager);

namespace {
// Zero for a vector too short to have a direction (a target at the camera, a point at the centre).
template <class V>
V SafeNormalize(const V& _V) {
  const float length = glm::length(_V);
  return length > 1e-6f ? _V / length : V(0);
}
}  // namespace

void ScreenMarkersManager::BindFields(eng::Fields<ScreenMarkersManager>& f) {
  f("m_Cam", &ScreenMarkersManager::m_Cam);
  f("m_MarkerTemplate", &ScreenMarkersManager::m_MarkerTemplate);
  f("m_Margins", &ScreenMarkersManager::m_Margins);
  f("showMargins", &ScreenMarkersManager::showMargins);
  f("m_ShowDuration", &ScreenMarkersManager::m_ShowDuration).Range(0, 60);
}

void ScreenMarkersManager::OnCreate() {
  m_Markers.clear();
  m_Canvas.Reset(GetObject().GetComponentInParent<eng::ui::Canvas>());
  m_Rect.Reset(GetObject().GetComponent<eng::ui::UiRect>());
  if (!m_Rect) eng::Log::Error("[ScreenMarkersManager] " + GetObject().Path() + " has no UiRect; markers cannot be placed");
  if (!m_MarkerTemplate) eng::Log::Error("[ScreenMarkersManager] m_MarkerTemplate is not set; no marker is shown");
}

void ScreenMarkersManager::OnBegin() { Init(); }

glm::vec4 ScreenMarkersManager::ComputeMarginRect(const std::vector<Margin>& _Margins, glm::vec2 _ScreenSize,
                                                  float _CanvasScale) {
  // The indices follow the values of MarginSide. Margins on the same side add up.
  float sides[4] = {0, 0, 0, 0};  // left, top, right, bottom
  for (const Margin& margin : _Margins)
    sides[static_cast<int>(margin.m_MarginSide)] += margin.GetValue(_ScreenSize.x, _ScreenSize.y, _CanvasScale);
  const float left = sides[0], top = sides[1], right = sides[2], bottom = sides[3];
  // The origin is the bottom left corner, hence bottom as y. Margins of 50 pixels on all four
  // sides of a 1080 by 1920 screen give 50, 50, 980, 1820.
  return {left, bottom, _ScreenSize.x - left - right, _ScreenSize.y - bottom - top};
}

void ScreenMarkersManager::Init() {
  const float canvasScale = m_Canvas ? m_Canvas->ScaleFactor() : 1.f;
  m_ScreenSize = glm::vec2(eng::RenderSettings::Of(GetWorld()).ScreenSize());
  // The rectangle is cached, so a change to m_Margins alone takes effect only when Init runs
  // again.
  m_MarginRect = ComputeMarginRect(m_Margins, m_ScreenSize, canvasScale);
  Cam();
}

eng::Camera* ScreenMarkersManager::Cam() {
  // Looked up again on every call while the reference is empty, so a main camera that appears late
  // is still found.
  if (!m_Cam) m_Cam.Reset(eng::Camera::Main(GetWorld()));
  return m_Cam.Get();
}

bool ScreenMarkersManager::IsValidSlot(int _Index) const {
  // An emptied slot is as invalid as an index out of range. The -1 that AddMarker returns on
  // failure is caught here too.
  return _Index >= 0 && _Index < static_cast<int>(m_Markers.size()) && m_Markers[static_cast<std::size_t>(_Index)];
}

ScreenMarker* ScreenMarkersManager::MarkerAt(int _Index) const {
  return IsValidSlot(_Index) ? m_Markers[static_cast<std::size_t>(_Index)].Get() : nullptr;
}

int ScreenMarkersManager::AddMarker(const glm::vec3& _Position) {
  if (!m_MarkerTemplate) return -1;
  eng::Object* object = GetWorld().Instantiate(*m_MarkerTemplate, &GetObject());
  ScreenMarker* marker = object ? object->GetComponent<ScreenMarker>() : nullptr;
  if (!marker) {
    if (object) {
      eng::Log::Error("[ScreenMarkersManager] The template '" + m_MarkerTemplate->Id() + "' has no ScreenMarker");
      // The instance was already made under this object, so a useless one has to be removed again.
      GetWorld().Destroy(*object);
    }
    return -1;
  }
  // Init must come before Show: it sets the alpha and the fade target to 0, and would undo the
  // target of 1 that Show records.
  marker->Init(_Position);
  marker->Show(m_ShowDuration);
  // The first empty slot is reused. With slots 0 to 2 filled and 1 removed, the next marker gets
  // 1, and the one after it 3.
  for (std::size_t i = 0; i < m_Markers.size(); ++i) {
    if (!m_Markers[i]) {
      m_Markers[i].Reset(marker);
      return static_cast<int>(i);
    }
  }
  m_Markers.emplace_back(marker);
  return static_cast<int>(m_Markers.size()) - 1;
}

void ScreenMarkersManager::SetMarkerIcon(int _Index, const std::string& _Sprite) {
  if (ScreenMarker* marker = MarkerAt(_Index)) marker->SetPictoIcon(_Sprite);
}

void ScreenMarkersManager::RefreshMarker(int _Index, const glm::vec3& _Position) {
  if (ScreenMarker* marker = MarkerAt(_Index)) marker->Refresh(_Position);
}

void ScreenMarkersManager::RemoveTarget(int _Index) {
  ScreenMarker* marker = MarkerAt(_Index);
  if (!marker) return;
  GetWorld().Destroy(marker->GetObject());
  // The slot is emptied but not erased, since erasing would shift the indices held for later
  // markers.
  m_Markers[static_cast<std::size_t>(_Index)].Reset();
}

bool ScreenMarkersManager::ComputePlacement(glm::vec2 _Point, bool _Behind, const glm::vec4& _MarginRect,
                                            glm::vec2 _ScreenSize, glm::vec2& _Position, float& _Degrees) {
  glm::vec2 p = _Point;
  // Behind the camera the projection comes out mirrored; turn it back.
  if (_Behind) p = glm::vec2(_MarginRect.z - p.x, _MarginRect.w - p.y);
  // The left and bottom borders count as inside, the right and top ones as outside.
  const bool inside = p.x >= _MarginRect.x && p.x < _MarginRect.x + _MarginRect.z && p.y >= _MarginRect.y &&
                      p.y < _MarginRect.y + _MarginRect.w;
  if (inside) return false;
  // The direction is taken from the screen's centre to the unclamped point, so clamping doesn't
  // bend the arrow's angle. With the rectangle 50, 50, 980, 1820 on a 1080 by 1920 screen, the
  // point 1500, 960 gives the direction 1, 0, the position 1030, 960 and an angle of 90 degrees.
  const glm::vec2 d = SafeNormalize(p - _ScreenSize * 0.5f);
  _Position = glm::vec2(std::clamp(p.x, _MarginRect.x, _MarginRect.x + _MarginRect.z),
                        std::clamp(p.y, _MarginRect.y, _MarginRect.y + _MarginRect.w));
  // The arrow's artwork points down: the signed angle from down to d.
  _Degrees = d == glm::vec2(0) ? 0.f : glm::degrees(std::atan2(d.x, -d.y));
  return true;
}

void ScreenMarkersManager::PlaceMarker(ScreenMarker& _Marker) {
  const eng::Camera* cam = Cam();
  if (!cam) return;
  const glm::vec3 camPos = cam->GetTransform().Position();
  const glm::vec3 forward = cam->GetTransform().Forward();
  // A negative dot product means the target lies behind the camera's plane. A target right at the
  // camera gives 0 and counts as in front.
  const bool behind = glm::dot(SafeNormalize(_Marker.TargetPos() - camPos), forward) < 0;
  const glm::vec2 screen(cam->WorldToScreenPoint(_Marker.TargetPos()));
  glm::vec2 position;
  float degrees = 0;
  eng::Object& object = _Marker.GetObject();
  if (!ComputePlacement(screen, behind, m_MarginRect, m_ScreenSize, position, degrees)) {
    object.SetActive(false);
    return;
  }
  // Activating the object also lets the marker's OnActivate take up a fade that was cut short.
  object.SetActive(true);
  glm::vec2 local;
  eng::ui::UiRect* rect = _Marker.m_RectTransform.Get();
  // If there is no rect or the conversion fails, the marker keeps its last position but still
  // turns.
  if (rect && m_Rect && m_Rect->ScreenToLocal(position, local)) {
    rect->SetAnchor(m_Rect->m_Pivot);
    rect->SetAnchoredPosition(local);
  }
  _Marker.SetArrowRotation(degrees);
}

void ScreenMarkersManager::OnLateTick() {
  // A resized window moves the margins with it.
  if (glm::vec2(eng::RenderSettings::Of(GetWorld()).ScreenSize()) != m_ScreenSize) Init();
  for (const eng::Ref<ScreenMarker>& slot : m_Markers)
    if (ScreenMarker* marker = slot.Get()) PlaceMarker(*marker);
}

}  // namespace game
