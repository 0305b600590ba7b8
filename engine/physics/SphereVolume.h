#pragma once
#include "engine/physics/TriggerVolume.h"

namespace eng {

// A sphere trigger volume. Its world radius is m_Radius times the largest axis scale of its object.
class SphereVolume : public TriggerVolume {
 public:
  float m_Radius = 0.5f;

  WorldShape ComputeWorldShape() const override;

  static void BindFields(Fields<SphereVolume>& f);

 protected:
  ShapeKey Key() const override { return {m_Center.x, m_Center.y, m_Center.z, m_Radius, 0, 0, 0, 0}; }
};

}  // namespace eng
