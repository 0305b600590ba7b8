#pragma once
#include <array>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace eng {
class Camera;
template <class C>
class Fields;
}  // namespace eng

namespace eng::ui {

class Canvas;

// The rectangle of an interface element inside its parent's rectangle: anchors (fractions of the
// parent, min and max), a pivot (fraction of its own size), a position of the pivot from the
// anchors and a size added to the anchors' span, plus a rotation about the screen normal in
// degrees. The interface layout turns these into the object's local position and rotation (the
// local scale stays free for pulses), so on an overlay canvas world positions are screen pixels.
class UiRect : public Component {
 public:
  static void BindFields(Fields<UiRect>& f);

  // The size and local rectangle (relative to the pivot) of the last layout.
  glm::vec2 RectSize() const { return m_RectSize; }
  glm::vec2 LocalMin() const { return -m_Pivot * m_RectSize; }
  glm::vec2 LocalMax() const { return (glm::vec2(1) - m_Pivot) * m_RectSize; }
  // Corners in world space: bottom left, top left, top right, bottom right. A canvas shown since
  // the last layout is laid out first, so the corners are where this frame draws them.
  std::array<glm::vec3, 4> WorldCorners() const;
  // The screen point in this rectangle's local space (relative to the pivot). Overlay canvases map
  // pixels directly; world canvases cast a ray from `camera` (the canvas's event camera when null)
  // onto the rectangle's plane (laid out first if shown since the last layout, as WorldCorners).
  // False when the plane cannot be reached.
  bool ScreenToLocal(glm::vec2 screen, glm::vec2& local, const Camera* camera = nullptr) const;
  bool ContainsScreenPoint(glm::vec2 screen, const Camera* camera = nullptr) const;
  // The canvas this rectangle is drawn on (the nearest one above, itself included), or nullptr.
  Canvas* GetCanvas() const;
  // The outermost canvas above this rectangle: the one laid out as a whole.
  Canvas* RootCanvas() const;

  void SetAnchoredPosition(glm::vec2 p) { m_AnchoredPosition = p; }
  void SetSize(glm::vec2 s) { m_Size = s; }
  // Anchors both at one point of the parent.
  void SetAnchor(glm::vec2 a) { m_AnchorMin = m_AnchorMax = a; }
  // Stretches over the whole parent (with the size as a margin: negative shrinks).
  void Stretch() {
    m_AnchorMin = glm::vec2(0);
    m_AnchorMax = glm::vec2(1);
    m_Size = glm::vec2(0);
  }

  glm::vec2 m_AnchorMin{0.5f};
  glm::vec2 m_AnchorMax{0.5f};
  glm::vec2 m_Pivot{0.5f};
  glm::vec2 m_AnchoredPosition{0};
  glm::vec2 m_Size{100};
  float m_Rotation = 0;

  // What the layout computed; the layout sets it.
  void SetRectSize(glm::vec2 size) { m_RectSize = size; }

 protected:
  void OnActivate() override;

 private:
  // Lays out the canvas first when something on it was shown since its last layout.
  void RefreshLayout() const;

  glm::vec2 m_RectSize{100};
};

}  // namespace eng::ui
