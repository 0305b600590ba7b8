#pragma once
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BroadphaseGrid.h"
#include "engine/physics/PhysicsTypes.h"

namespace eng {

class PhysicsBody;
class TriggerVolume;
struct TriggerContact;

// The physics module of a world: keeps the live trigger volumes in a broadphase grid and, after
// every fixed step's movement, moves the non-kinematic bodies by their velocity and reports the
// contacts each body started and stopped.
//
// Contact rules: a volume that starts touching a body raises OnTriggerBegin on the components of
// the body's object; one that stops touching it raises OnTriggerEnd. A volume that is disabled,
// deactivated or destroyed is forgotten without OnTriggerEnd, and raises OnTriggerBegin again when
// it comes back under the body. The layer in the contact is read when it is reported, so a layer
// change of a volume already touching raises nothing. Volumes on the body's own object and its
// children are its shape and never report to it.
class PhysicsWorld final : public WorldSystem {
 public:
  explicit PhysicsWorld(World& world) : m_World(world) {}
  // The world's physics module, added on first use.
  static PhysicsWorld& Of(World& world);

  void OnStage(FrameStage stage) override;
  // One contact pass; the world runs it after each fixed step.
  void Step();

  // The live volumes whose bounds overlap a box, as of the last step.
  std::vector<TriggerVolume*> QueryBounds(const Aabb& box);
  std::size_t VolumeCount() const { return m_Grid.LiveCount(); }

 private:
  friend class TriggerVolume;
  friend class PhysicsBody;
  struct Event {
    bool begin;
    Ref<TriggerVolume> volume;
  };

  void Register(TriggerVolume& volume);
  void Unregister(TriggerVolume& volume);
  void Register(PhysicsBody& body);
  void Unregister(PhysicsBody& body);

  void RefreshBounds();
  void StepBody(PhysicsBody& body);
  void FindTouching(PhysicsBody& body, std::vector<TriggerVolume*>& out);
  void Dispatch(PhysicsBody& body, const std::vector<Event>& events);

  World& m_World;
  BroadphaseGrid m_Grid;
  std::vector<PhysicsBody*> m_Bodies;
  std::vector<int> m_Candidates;
};

}  // namespace eng
