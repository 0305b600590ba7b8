/*
 * Turns one margin setting into pixels for a given screen size and canvas scale.
 */
#include "game/framework/feedback/markers/Margin.h"

#include <algorithm>

#include "engine/data/Fields.h"

namespace game {

ENG_STRUCT(Margin);

void Margin::BindFields(eng::Fields<Margin>& f) {
  f("m_MarginSide", &Margin::m_MarginSide);
  f("m_MarginType", &Margin::m_MarginType);
  f("m_MarginSize", &Margin::m_MarginSize);
}

float Margin::GetValue(float _ScreenWidth, float _ScreenHeight, float _CanvasScale) const {
  // Only the ratio types use the clamped value; pixel sizes pass through unlimited. On a 1080 by
  // 1920 screen, 0.1 of RATIO_HEIGHT_AND_WIDTH_BASED gives 192 for TOP and 108 for LEFT.
  const float ratio = std::clamp(m_MarginSize, -1.f, 1.f);
  const bool vertical = m_MarginSide == MarginSide::TOP || m_MarginSide == MarginSide::BOTTOM;
  switch (m_MarginType) {
    case MarginType::PIXEL_BASED:
      return m_MarginSize;
    case MarginType::PIXEL_CANVAS_SCALED_BASED:
      return m_MarginSize * _CanvasScale;
    case MarginType::RATIO_HEIGHT_BASED:
      return ratio * _ScreenHeight;
    case MarginType::RATIO_WIDTH_BASED:
      return ratio * _ScreenWidth;
    case MarginType::RATIO_HEIGHT_AND_WIDTH_BASED:
      return ratio * (vertical ? _ScreenHeight : _ScreenWidth);
  }
  // Reached only when the type holds a value outside the enum.
  return 0;
}

}  // namespace game
