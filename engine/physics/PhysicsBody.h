#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {

template <class C>
class Fields;
class TriggerVolume;

// A body: the trigger volumes on its own object are its shape, and the components of its object
// hear OnTriggerBegin/OnTriggerEnd when that shape starts or stops touching other volumes, once per
// physics step after movement. Unless kinematic, the body moves its object by its velocity each
// step. A volume that is disabled, deactivated or destroyed while touching is dropped without a
// leave; when it comes back under the body it is entered again.
class PhysicsBody : public Component {
 public:
  const glm::vec3& Velocity() const { return m_Velocity; }
  void SetVelocity(const glm::vec3& velocity) { m_Velocity = velocity; }
  bool IsKinematic() const { return m_IsKinematic; }
  void SetKinematic(bool kinematic) { m_IsKinematic = kinematic; }

  // The volumes the body touched at the last step that are still live.
  std::vector<TriggerVolume*> Contacts() const;
  bool IsTouching(const TriggerVolume& volume) const;

  static void BindFields(Fields<PhysicsBody>& f);

 protected:
  void OnActivate() override;
  void OnDeactivate() override;
  void OnTeardown() override;

 private:
  friend class PhysicsWorld;
  glm::vec3 m_Velocity{0};
  bool m_IsKinematic = false;
  std::vector<Ref<TriggerVolume>> m_Contacts;
  bool m_Registered = false;
  bool m_WarnedNoShape = false;
};

}  // namespace eng
