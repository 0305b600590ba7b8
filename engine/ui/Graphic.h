#pragma once
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace eng {
template <class C>
class Fields;
}

namespace eng::ui {

class UiBatch;
class UiRect;

// What a graphic needs to put itself on screen: the accumulated group alpha and how many screen
// pixels one of its local units covers (text picks its raster size from it).
struct DrawContext {
  float alpha = 1;
  float pixelScale = 1;
};

// Base of everything an interface element draws (images, labels): a colour with alpha, and
// whether it is a hit target (takes touches and hides what is behind it). Draws in the local space
// of the UiRect on its object.
class Graphic : public Component {
 public:
  UiRect* Rect() const;
  // Adds the graphic's quads to the batch (the batch already maps local units to the screen).
  virtual void Build(UiBatch& batch, const DrawContext& context) = 0;
  // The size the content would like (text measures itself); zero when it has no opinion.
  virtual glm::vec2 PreferredSize(float pixelScale) { (void)pixelScale; return glm::vec2(0); }

  void SetColor(const glm::vec4& c) { m_Color = c; }
  void SetAlpha(float a) { m_Color.w = a; }
  // Set by a control over its target graphic: pressed and disabled tints.
  void SetStateTint(const glm::vec4& tint) { m_StateTint = tint; }
  glm::vec4 DrawColor(float alpha) const;

  template <class C>
  static void BindFields(Fields<C>& f) {
    f("m_Color", &Graphic::m_Color);
    f("m_HitTarget", &Graphic::m_HitTarget);
  }

  glm::vec4 m_Color{1};
  bool m_HitTarget = true;

 protected:
  glm::vec4 m_StateTint{1};
};

}  // namespace eng::ui
