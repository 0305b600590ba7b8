#pragma once
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Ref.h"
#include "game/framework/SingletonMB.h"
#include "game/framework/feedback/markers/Margin.h"

namespace eng {
class Camera;
class Template;
template <class C>
class Fields;
}  // namespace eng
namespace eng::ui {
class Canvas;
class UiRect;
}  // namespace eng::ui

namespace game {

class ScreenMarker;

// Keeps an arrow at the edge of the screen for every world position that asked for one and lies
// off screen, pointing at it; the arrow hides while its position is on screen. Markers live in
// numbered slots: a removed marker empties its slot for the next one, so the indices other
// targets hold stay valid. Margins keep the arrows off the screen's edges.
class ScreenMarkersManager : public SingletonMB<ScreenMarkersManager> {
 public:
  eng::Ref<eng::Camera> m_Cam;
  const eng::Template* m_MarkerTemplate = nullptr;
  std::vector<Margin> m_Margins;
  bool showMargins = true;
  float m_ShowDuration = 0.3f;

  static void BindFields(eng::Fields<ScreenMarkersManager>& f);

  // The margin rectangle for the current screen; run when the manager first becomes active.
  void Init();
  // Returns the marker's slot, or -1 when no marker could be made.
  int AddMarker(const glm::vec3& _Position);
  void SetMarkerIcon(int _Index, const std::string& _Sprite);
  // Both ignore an empty slot or an index out of range.
  void RefreshMarker(int _Index, const glm::vec3& _Position);
  void RemoveTarget(int _Index);

  const std::vector<eng::Ref<ScreenMarker>>& Markers() const { return m_Markers; }
  ScreenMarker* MarkerAt(int _Index) const;
  // x, y, width, height in pixels (y grows upwards).
  const glm::vec4& GetMarginRect() const { return m_MarginRect; }
  // Places one marker for the camera's current view (the per-frame pass does it for all).
  void PlaceMarker(ScreenMarker& _Marker);

  // Where a marker for a screen point goes: false when the point is inside the margin rectangle
  // (the marker hides); else the clamped position and the arrow's angle in degrees
  // (counter-clockwise from pointing down).
  static bool ComputePlacement(glm::vec2 _Point, bool _Behind, const glm::vec4& _MarginRect, glm::vec2 _ScreenSize,
                               glm::vec2& _Position, float& _Degrees);
  // The margin rectangle of a screen with these margins.
  static glm::vec4 ComputeMarginRect(const std::vector<Margin>& _Margins, glm::vec2 _ScreenSize, float _CanvasScale);

 protected:
  void OnCreate() override;
  void OnBegin() override;
  void OnLateTick() override;
  int ExecutionOrder() const override { return 100; }  // after the camera has moved

 private:
  bool IsValidSlot(int _Index) const;
  eng::Camera* Cam();

  std::vector<eng::Ref<ScreenMarker>> m_Markers;
  glm::vec2 m_ScreenSize{0};
  glm::vec4 m_MarginRect{0};
  eng::Ref<eng::ui::Canvas> m_Canvas;
  eng::Ref<eng::ui::UiRect> m_Rect;
};

}  // namespace game
