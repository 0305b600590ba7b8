#pragma once
#include "engine/physics/TriggerVolume.h"

namespace eng {

// A box trigger volume, oriented and scaled with its object.
class BoxVolume : public TriggerVolume {
 public:
  // Full size along the object's local axes, before the object's scale.
  glm::vec3 m_Size{1};

  WorldShape ComputeWorldShape() const override;

  static void BindFields(Fields<BoxVolume>& f);

 protected:
  ShapeKey Key() const override { return {m_Center.x, m_Center.y, m_Center.z, m_Size.x, m_Size.y, m_Size.z, 0, 0}; }
};

}  // namespace eng
