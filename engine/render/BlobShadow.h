#pragma once
#include "engine/core/Component.h"

namespace eng {

template <class C>
class Fields;

// A soft round shadow on the ground under a character: a dark disc fading at its edge, drawn at
// m_GroundHeight under the object, smaller and lighter as the object rises above the ground.
class BlobShadow : public Component {
 public:
  static void BindFields(Fields<BlobShadow>& f);
  // The radius and opacity drawn now, from the object's height above the ground.
  float CurrentRadius() const;
  float CurrentOpacity() const;

  float m_Radius = 0.6f;
  float m_Opacity = 0.35f;
  float m_GroundHeight = 0.f;
  // Height at which the shadow has faded out.
  float m_FadeHeight = 4.f;
};

}  // namespace eng
