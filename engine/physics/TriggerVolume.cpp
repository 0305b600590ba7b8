/*
 * Keeps a trigger volume in its world's physics module while it is active, and caches its world
 * bounds.
 */
#include "engine/physics/TriggerVolume.h"

#include "engine/physics/PhysicsWorld.h"

namespace eng {

std::optional<RayHit> TriggerVolume::Raycast(const Ray& ray, float maxDistance) const {
  if (!IsActiveAndEnabled() || IsDestroyPending()) return std::nullopt;
  return ComputeWorldShape().Raycast(ray, maxDistance);
}

Aabb TriggerVolume::WorldBounds() const {
  const glm::mat4& placement = GetTransform().LocalToWorld();
  ShapeKey key = Key();
  // The shape's fields can change without notice, so the cache compares the numbers themselves;
  // each subclass has to put every field its shape depends on into Key.
  if (!m_HasCache || placement != m_CachedPlacement || key != m_CachedKey) {
    m_CachedBounds = ComputeWorldShape().Bounds();
    m_CachedPlacement = placement;
    m_CachedKey = key;
    m_HasCache = true;
  }
  return m_CachedBounds;
}

void TriggerVolume::OnActivate() { PhysicsWorld::Of(GetWorld()).Register(*this); }
void TriggerVolume::OnDeactivate() { PhysicsWorld::Of(GetWorld()).Unregister(*this); }
void TriggerVolume::OnTeardown() {
  if (auto* physics = GetWorld().GetSystem<PhysicsWorld>()) physics->Unregister(*this);
}

}  // namespace eng
