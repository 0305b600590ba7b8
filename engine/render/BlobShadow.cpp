/*
 * Turns the object's height over m_GroundHeight into a lift from 0 to 1, from which the current
 * radius and opacity are both worked out at each call.
 */
#include "engine/render/BlobShadow.h"

#include <algorithm>

#include "engine/core/Transform.h"

#include "engine/data/Fields.h"

namespace eng {

void BlobShadow::BindFields(Fields<BlobShadow>& f) {
  f("m_Radius", &BlobShadow::m_Radius).Range(0, 100);
  f("m_Opacity", &BlobShadow::m_Opacity).Range(0, 1);
  f("m_GroundHeight", &BlobShadow::m_GroundHeight);
  f("m_FadeHeight", &BlobShadow::m_FadeHeight).Range(0.01, 1000);
}
ENG_COMPONENT(BlobShadow);

namespace {
// Height 2 with fade height 4 gives 0.5: radius times 0.8, opacity halved. The 0.01 floor prevents
// a division by zero.
float Lift(const BlobShadow& s) {
  float h = s.GetTransform().Position().y - s.m_GroundHeight;
  return std::clamp(h / std::max(0.01f, s.m_FadeHeight), 0.f, 1.f);
}
}  // namespace

float BlobShadow::CurrentRadius() const { return m_Radius * (1.f - 0.4f * Lift(*this)); }
float BlobShadow::CurrentOpacity() const { return m_Opacity * (1.f - Lift(*this)); }

}  // namespace eng
