#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace eng {

class Random;
class Routine;
class RoutineHandle;
class Time;
struct RoutineState;
struct TriggerContact;

// Base of every engine and game component. The world calls the hooks below; override the ones
// the component needs. The order of a frame is: first-activation hooks, physics steps (with
// trigger contacts), frame hooks, routines, animation, after-movement hooks, destruction.
//
// Lifetime: OnCreate runs once, when the object is first active in the hierarchy, after every
// object of the scene or template being loaded exists with its fields bound (parents before
// children, components in the order of their object; lower ExecutionOrder first). OnActivate and
// OnDeactivate follow the object and the component becoming active or inactive. OnBegin runs once,
// at the start of the first frame after the component became active, before its first OnTick.
// OnTeardown runs when the component or its object is destroyed (at the end of the frame), or
// when its scene is unloaded.
class Component : public Tracked {
 public:
  Component() = default;
  ~Component() override;

  Object& GetObject() const { return *m_Object; }
  Transform& GetTransform() const { return m_Object->GetTransform(); }
  World& GetWorld() const { return m_Object->GetWorld(); }
  Time& GetTime() const;
  Random& GetRandom() const;

  bool Enabled() const { return m_Enabled; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const { return m_Enabled && m_Object->ActiveInHierarchy(); }
  bool IsCreated() const { return m_Created; }
  bool IsDestroyPending() const { return m_DestroyPending || m_Object->IsDestroyPending(); }

  // Starts a routine hosted by this component. Its first step runs at once, inside this call. The
  // routine is stopped when the component is destroyed or its object becomes inactive; starting one
  // on an inactive object is refused (an error is logged and an empty handle returned).
  RoutineHandle StartRoutine(Routine routine);
  // Stops the routine: it never runs again, and the code after its current wait never runs.
  void StopRoutine(RoutineHandle& handle);
  void StopAllRoutines();
  std::size_t RunningRoutineCount() const;

  // Lower values run first among components of the same hook (creation, frame, after-movement).
  virtual int ExecutionOrder() const { return 0; }

 protected:
  // Overrides of OnTick, OnPhysicsTick and OnLateTick must not call these base versions: the base
  // versions tell the world the hook is not overridden.
  virtual void OnCreate() {}
  virtual void OnActivate() {}
  virtual void OnDeactivate() {}
  virtual void OnBegin() {}
  virtual void OnTick() { m_HookMask &= ~kTickHook; }
  virtual void OnPhysicsTick() { m_HookMask &= ~kPhysicsHook; }
  virtual void OnLateTick() { m_HookMask &= ~kLateHook; }
  virtual void OnTriggerBegin(const TriggerContact&) {}
  virtual void OnTriggerEnd(const TriggerContact&) {}
  virtual void OnTeardown() {}
  virtual void OnAppPause(bool /*paused*/) {}
  virtual void OnAppFocus(bool /*focused*/) {}
  virtual void OnAppQuit() {}

 private:
  friend class World;
  friend class Object;
  friend class Scheduler;
  friend struct TriggerDispatch;

  // The frame hooks a component does not override clear their bit the first time they are
  // called, so the world stops calling them.
  static constexpr std::uint8_t kTickHook = 1, kPhysicsHook = 2, kLateHook = 4;

  Object* m_Object = nullptr;
  std::vector<std::shared_ptr<RoutineState>> m_Routines;
  std::uint64_t m_Sequence = 0;
  std::uint8_t m_HookMask = kTickHook | kPhysicsHook | kLateHook;
  bool m_Enabled = true;
  bool m_Created = false;
  bool m_Activated = false;
  bool m_Begun = false;
  bool m_BeginQueued = false;
  bool m_DestroyPending = false;
  bool m_InTickLists = false;
  int m_Order = 0;
};

}  // namespace eng

namespace eng {
// The physics module reports contacts through this door; the hooks stay protected for everyone else.
struct TriggerDispatch {
  static void Begin(Component& c, const TriggerContact& contact) { c.OnTriggerBegin(contact); }
  static void End(Component& c, const TriggerContact& contact) { c.OnTriggerEnd(contact); }
};
}  // namespace eng
