#pragma once
#include "engine/data/FieldCodec.h"

namespace eng {
template <class C>
class Fields;
}

namespace game {

enum class MarginSide { LEFT = 0, TOP = 1, RIGHT = 2, BOTTOM = 3 };
ENG_ENUM_NAMES(MarginSide, "LEFT", "TOP", "RIGHT", "BOTTOM");

enum class MarginType {
  PIXEL_BASED = 0,
  PIXEL_CANVAS_SCALED_BASED = 1,
  RATIO_HEIGHT_BASED = 2,
  RATIO_WIDTH_BASED = 3,
  RATIO_HEIGHT_AND_WIDTH_BASED = 4
};
ENG_ENUM_NAMES(MarginType, "PIXEL_BASED", "PIXEL_CANVAS_SCALED_BASED", "RATIO_HEIGHT_BASED", "RATIO_WIDTH_BASED",
               "RATIO_HEIGHT_AND_WIDTH_BASED");

// One margin that keeps screen markers off an edge of the screen: in pixels, in canvas units, or
// as a share of the screen's height or width (a share beyond ±1 counts as ±1).
struct Margin {
  MarginSide m_MarginSide = MarginSide::LEFT;
  MarginType m_MarginType = MarginType::PIXEL_BASED;
  float m_MarginSize = 0;

  static void BindFields(eng::Fields<Margin>& f);

  MarginSide GetMarginSide() const { return m_MarginSide; }
  // In pixels, for a screen of the given size.
  float GetValue(float _ScreenWidth, float _ScreenHeight, float _CanvasScale = 1) const;
};

}  // namespace game
