/*
 * Looks up the graphic's rectangle and works out its final colour, with group alpha multiplied in
 * before the clamp to 0..1.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/ui/UiRect.h"

namespace eng::ui {

UiRect* Graphic::Rect() const { return GetObject().GetComponent<UiRect>(); }

glm::vec4 Graphic::DrawColor(float alpha) const {
  glm::vec4 c = m_Color * m_StateTint;
  c.w *= alpha;
  return glm::clamp(c, glm::vec4(0), glm::vec4(1));
}

}  // namespace eng::ui
