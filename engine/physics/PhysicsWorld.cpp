/*
 * Runs the trigger contacts of a world. Step first brings the grid up to date with where the
 * volumes stand, then takes each live body in turn: move it, find what its shapes touch, compare
 * that with the contacts of the step before, and call the listeners. The grid only narrows the
 * choice by bounds; the exact shapes decide. Handlers run in the middle of a step and may change
 * bodies, volumes and components, so what is walked around them is a copy held through Ref and
 * checked again before use.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/TriggerContact.h"
#include "engine/physics/TriggerVolume.h"

namespace eng {
namespace {

bool IsLive(const Component& c) { return c.IsActiveAndEnabled() && !c.IsDestroyPending(); }

bool BelongsTo(const Object& volumeObject, const Object& bodyObject) {
  return &volumeObject == &bodyObject || volumeObject.IsDescendantOf(bodyObject);
}

}  // namespace

PhysicsWorld& PhysicsWorld::Of(World& world) {
  if (auto* physics = world.GetSystem<PhysicsWorld>()) return *physics;
  return world.AddSystem<PhysicsWorld>(world);
}

void PhysicsWorld::OnStage(FrameStage stage) {
  if (stage == FrameStage::PhysicsStep) Step();
}

void PhysicsWorld::Register(TriggerVolume& volume) {
  // A slot of 0 or more means the volume is already in the grid; a second insert would lose track
  // of the first slot.
  if (volume.m_Slot >= 0) return;
  volume.m_Slot = m_Grid.Insert(&volume, volume.WorldBounds());
}

void PhysicsWorld::Unregister(TriggerVolume& volume) {
  if (volume.m_Slot < 0) return;
  m_Grid.Remove(volume.m_Slot);
  volume.m_Slot = -1;
  // Forgotten without a leave: whoever listens has already dropped it, or will on its own.
  for (PhysicsBody* body : m_Bodies)
    std::erase_if(body->m_Contacts, [&](const Ref<TriggerVolume>& r) { return r.Get() == &volume || !r; });
}

void PhysicsWorld::Register(PhysicsBody& body) {
  if (body.m_Registered) return;
  body.m_Registered = true;
  // Starting from an empty list makes volumes already under the body count as newly entered.
  body.m_Contacts.clear();
  m_Bodies.push_back(&body);
}

void PhysicsWorld::Unregister(PhysicsBody& body) {
  if (!body.m_Registered) return;
  body.m_Registered = false;
  body.m_Contacts.clear();
  std::erase(m_Bodies, &body);
}

std::vector<TriggerVolume*> PhysicsWorld::QueryBounds(const Aabb& box) {
  // The buffer is shared with FindTouching and keeps its memory between queries, so it must be
  // emptied before each one.
  m_Candidates.clear();
  m_Grid.Query(box, m_Candidates);
  std::vector<TriggerVolume*> out;
  for (int slot : m_Candidates) out.push_back(m_Grid.VolumeAt(slot));
  return out;
}

void PhysicsWorld::Step() {
  RefreshBounds();
  // Contact handlers may add or remove bodies; walk a snapshot and skip the ones that left.
  std::vector<Ref<PhysicsBody>> bodies(m_Bodies.begin(), m_Bodies.end());
  for (auto& ref : bodies)
    if (PhysicsBody* body = ref.Get(); body && body->m_Registered && IsLive(*body)) StepBody(*body);
}

void PhysicsWorld::RefreshBounds() {
  // Covers free slots too, whose volume is null; Update returns early for volumes that stayed put.
  for (std::size_t slot = 0; slot < m_Grid.SlotCount(); ++slot)
    if (TriggerVolume* v = m_Grid.VolumeAt(static_cast<int>(slot)))
      m_Grid.Update(static_cast<int>(slot), v->WorldBounds());
}

void PhysicsWorld::StepBody(PhysicsBody& body) {
  if (!body.m_IsKinematic && body.m_Velocity != glm::vec3(0)) {
    Transform& t = body.GetTransform();
    t.SetPosition(t.Position() + body.m_Velocity * m_World.GetTime().FixedDelta());
  }

  std::vector<TriggerVolume*> touching;
  // Must follow the move, so that contacts reflect the position the body ends the step in.
  FindTouching(body, touching);

  std::vector<Event> events;
  for (auto& ref : body.m_Contacts) {
    TriggerVolume* v = ref.Get();
    if (!v || !v->IsRegistered() || v->IsDestroyPending()) continue;  // gone: no leave
    // Leaves are queued before the new contacts, so a body passing from one volume to another
    // hears the end of the first before the start of the second.
    if (std::find(touching.begin(), touching.end(), v) == touching.end()) events.push_back({false, ref});
  }
  std::vector<Ref<TriggerVolume>> next;
  next.reserve(touching.size());
  for (TriggerVolume* v : touching) {
    bool known = std::any_of(body.m_Contacts.begin(), body.m_Contacts.end(),
                             [v](const Ref<TriggerVolume>& r) { return r.Get() == v; });
    if (!known) events.push_back({true, Ref<TriggerVolume>(v)});
    next.emplace_back(v);
  }
  // The new list is stored before any handler runs: handlers asking for contacts see this step's
  // state, and an Unregister they cause edits a list nobody is walking.
  body.m_Contacts = std::move(next);
  Dispatch(body, events);
}

void PhysicsWorld::FindTouching(PhysicsBody& body, std::vector<TriggerVolume*>& out) {
  Object& self = body.GetObject();
  std::vector<WorldShape> shapes;
  for (TriggerVolume* v : self.GetComponents<TriggerVolume>())
    if (IsLive(*v)) shapes.push_back(v->ComputeWorldShape());
  // Without a shape the result stays empty, so contacts still live from the step before end
  // normally. The warning is given once per body.
  if (shapes.empty()) {
    if (!body.m_WarnedNoShape) Log::Warning("PhysicsBody on '" + self.Path() + "' has no enabled volume: it touches nothing");
    body.m_WarnedNoShape = true;
    return;
  }
  for (const WorldShape& shape : shapes) {
    m_Candidates.clear();
    m_Grid.Query(shape.Bounds(), m_Candidates);
    for (int slot : m_Candidates) {
      TriggerVolume* v = m_Grid.VolumeAt(slot);
      if (v->IsDestroyPending() || BelongsTo(v->GetObject(), self)) continue;
      // A body with several shapes can meet the same volume more than once; it is listed only
      // once.
      if (std::find(out.begin(), out.end(), v) != out.end()) continue;
      if (shape.Overlaps(v->ComputeWorldShape())) out.push_back(v);
    }
  }
  // Report in slot order, so that a run is reproducible whatever order the grid cells give.
  std::sort(out.begin(), out.end(), [](TriggerVolume* a, TriggerVolume* b) { return a->m_Slot < b->m_Slot; });
}

void PhysicsWorld::Dispatch(PhysicsBody& body, const std::vector<Event>& events) {
  Ref<PhysicsBody> self(body);
  for (const Event& e : events) {
    // Handlers may switch things off: report only what is still live when its turn comes.
    TriggerVolume* v = e.volume.Get();
    // A body that has left ends the whole report, while a volume that has left only skips its own
    // event.
    if (!self || !body.m_Registered || !IsLive(body)) return;
    if (!v || !v->IsRegistered() || v->IsDestroyPending()) continue;
    TriggerContact contact{&body, v, &v->GetObject(), v->GetObject().Layer()};
    // Copied for each event, so a component added by a handler hears from the next event on, and
    // one destroyed by a handler is skipped.
    std::vector<Ref<Component>> listeners;
    for (auto& c : body.GetObject().Components()) listeners.emplace_back(c.get());
    for (auto& ref : listeners) {
      Component* c = ref.Get();
      if (!c || !c->IsCreated() || !IsLive(*c)) continue;
      if (e.begin) TriggerDispatch::Begin(*c, contact);
      else TriggerDispatch::End(*c, contact);
    }
  }
}

}  // namespace eng
