/*
 * Registers a body with its world's physics module while it is active, and answers contact
 * questions from the list that the module's step rewrites. Volumes that have left the module since
 * then are not reported.
 */
#include "engine/physics/PhysicsBody.h"

#include "engine/data/Fields.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/TriggerVolume.h"

namespace eng {

std::vector<TriggerVolume*> PhysicsBody::Contacts() const {
  std::vector<TriggerVolume*> out;
  for (auto& ref : m_Contacts)
    if (auto* v = ref.Get(); v && v->IsRegistered()) out.push_back(v);
  return out;
}

bool PhysicsBody::IsTouching(const TriggerVolume& volume) const {
  for (auto& ref : m_Contacts)
    if (ref.Get() == &volume) return volume.IsRegistered();
  return false;
}

void PhysicsBody::OnActivate() { PhysicsWorld::Of(GetWorld()).Register(*this); }
void PhysicsBody::OnDeactivate() { PhysicsWorld::Of(GetWorld()).Unregister(*this); }
// Looks the module up without adding one, which Of would do in a world that has none.
void PhysicsBody::OnTeardown() {
  if (auto* physics = GetWorld().GetSystem<PhysicsWorld>()) physics->Unregister(*this);
}

void PhysicsBody::BindFields(Fields<PhysicsBody>& f) {
  f("m_Velocity", &PhysicsBody::m_Velocity);
  f("m_IsKinematic", &PhysicsBody::m_IsKinematic);
}

ENG_COMPONENT(PhysicsBody);

}  // namespace eng
