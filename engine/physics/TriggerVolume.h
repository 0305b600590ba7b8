#pragma once
#include <array>
#include <optional>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/WorldShape.h"

namespace eng {

template <class C>
class Fields;

// A trigger volume: a shape on its object that bodies report entering and leaving. It follows its
// object's world placement and scale, and takes part only while active and enabled. Subclasses
// give the shape (sphere, box, capsule).
class TriggerVolume : public Component {
 public:
  // Offset of the shape from the object's origin, in the object's local space.
  glm::vec3 m_Center{0};

  // The shape where the object now stands.
  virtual WorldShape ComputeWorldShape() const = 0;
  // Its world bounds; recomputed only when the object's placement or the shape's numbers changed.
  Aabb WorldBounds() const;
  // A ray cast against this volume alone; never hits while the volume is disabled or inactive.
  std::optional<RayHit> Raycast(const Ray& ray, float maxDistance) const;
  // True between activation and deactivation: the volume is in the physics world.
  bool IsRegistered() const { return m_Slot >= 0; }

  template <class C>
  static void BindFields(Fields<C>& f) {
    f("m_Center", &TriggerVolume::m_Center);
  }

 protected:
  using ShapeKey = std::array<float, 8>;
  // The numbers that define the shape besides the placement (centre, radius, size...).
  virtual ShapeKey Key() const = 0;

  void OnActivate() override;
  void OnDeactivate() override;
  void OnTeardown() override;

 private:
  friend class PhysicsWorld;
  int m_Slot = -1;
  mutable bool m_HasCache = false;
  mutable glm::mat4 m_CachedPlacement{1};
  mutable ShapeKey m_CachedKey{};
  mutable Aabb m_CachedBounds;
};

}  // namespace eng
