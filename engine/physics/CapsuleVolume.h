#pragma once
#include "engine/physics/TriggerVolume.h"

namespace eng {

// A capsule trigger volume: a cylinder with half-sphere ends along one local axis (0 = x, 1 = y,
// 2 = z). m_Height is the full length, ends included; the radius scales with the larger of the two
// other axis scales, the height with the scale of its own axis.
class CapsuleVolume : public TriggerVolume {
 public:
  float m_Radius = 0.5f;
  float m_Height = 2.f;
  int m_Axis = 1;

  WorldShape ComputeWorldShape() const override;

  static void BindFields(Fields<CapsuleVolume>& f);

 protected:
  ShapeKey Key() const override { return {m_Center.x, m_Center.y, m_Center.z, m_Radius, m_Height, static_cast<float>(m_Axis), 0, 0}; }
};

}  // namespace eng
