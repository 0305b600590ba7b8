#pragma once
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Camera;
template <class C>
class Fields;
}  // namespace eng

namespace eng::ui {

enum class CanvasMode { Overlay, World };

// The root of a tree of interface elements. An overlay canvas covers the screen and scales a
// reference resolution to it (matching the width, the height or a blend, so a 540 x 960 layout
// fits any portrait screen); its sort order puts it above or below other overlays. A world canvas
// is placed in the scene by its object's transform (canvas units times the object's scale), can
// turn to face the camera, and is drawn under every overlay. Disabling the component hides the
// canvas and its elements from drawing and from touches.
class Canvas : public Component {
 public:
  static void BindFields(Fields<Canvas>& f);

  bool IsOverlay() const { return m_Mode == CanvasMode::Overlay; }
  // Screen pixels per canvas unit: the overlay scale, readable as the object's x scale too.
  float ScaleFactor() const;
  // The camera that projects a world canvas and casts its touches: m_EventCamera, else the main one.
  Camera* EventCamera() const;
  void SetEventCamera(Camera* camera);
  // Lays this canvas out now (the interface does it every frame, also for inactive elements);
  // read positions right after building or changing a view.
  void UpdateLayout();
  // Whether something on this canvas was shown since its last layout (its places are then old).
  bool LayoutStale() const { return m_LayoutStale; }
  void MarkLayoutStale() { m_LayoutStale = true; }
  void MarkLaidOut() { m_LayoutStale = false; }

  CanvasMode m_Mode = CanvasMode::Overlay;
  int m_SortOrder = 0;
  glm::vec2 m_ReferenceResolution{540, 960};
  float m_MatchWidthOrHeight = 0.5f;  // 0 matches the width, 1 the height
  bool m_FaceCamera = true;           // world canvases
  Ref<Camera> m_EventCamera;

 private:
  bool m_LayoutStale = true;
};

}  // namespace eng::ui
