/*
 * Owns the object tree and the component registry and drives both through each frame. A component
 * is registered, created, activated and queued to begin; once begun it enters the sorted hook
 * lists that the frame walks. Destruction and scene changes requested inside a frame or a hook are
 * queued, because callers further up the stack still hold raw pointers; m_LifecycleDepth counts
 * the nested hook runs. A creation batch holds the hooks back until a whole tree exists.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/core/SceneLoadOperation.h"

namespace eng {
namespace {
// With a 0.02 s step this allows 0.1 s of simulation per frame. A 0.3 s frame runs five steps, and
// TakeFixedSteps drops the remaining 0.2 s.
constexpr int kMaxFixedStepsPerFrame = 5;

}  // namespace

World::World(std::uint32_t seed) : m_Random(seed), m_Scheduler(m_Time) {}

World::~World() { Shutdown(); }

// ---------------------------------------------------------------------------------------------
// The frame

void World::Frame(float unscaledDelta) {
  if (m_ShuttingDown) return;
  m_InFrame = true;
  m_Time.BeginFrame(unscaledDelta);
  RunStage(FrameStage::Events);
  RunStage(FrameStage::Notifications);
  // Comes before the ticks, so a component begun here gets its first ticks in this same frame.
  RunBegins();

  int steps = m_Time.TakeFixedSteps(kMaxFixedStepsPerFrame);
  for (int i = 0; i < steps; ++i) {
    // Time::Delta() returns the fixed step while this is set, so the hooks and the physics stage
    // see 0.02 s and the rest of the frame sees frame time.
    m_Time.SetInFixedStep(true);
    RunHookList(m_PhysicsList, Component::kPhysicsHook, [](Component& c) { c.OnPhysicsTick(); });
    RunStage(FrameStage::PhysicsStep);
    m_Time.SetInFixedStep(false);
  }

  RunHookList(m_TickList, Component::kTickHook, [](Component& c) { c.OnTick(); });
  m_Scheduler.ResumeFrame();
  RunStage(FrameStage::Animation);
  RunHookList(m_LateList, Component::kLateHook, [](Component& c) { c.OnLateTick(); });

  // Runs after the last tick hook and before scene loading and Render, so objects destroyed by
  // this frame's hooks are neither mixed with a new scene nor drawn.
  ProcessDestroyQueue();
  ProcessSceneLoads();

  RunStage(FrameStage::Render);
  m_Scheduler.ResumeEndOfFrame();
  RunStage(FrameStage::EndOfFrame);
  m_InFrame = false;
}

void World::RunStage(FrameStage stage) {
  for (std::size_t i = 0; i < m_Systems.size(); ++i) m_Systems[i]->OnStage(stage);
}

// Calls one hook on the listed components that are activated and enabled. Entries whose mask bit
// is cleared are erased after the loop, since erasing inside it would shift the entries still to
// come. The raised depth makes destruction wait, so no pointer in the list dies during the walk.
void World::RunHookList(std::vector<Component*>& list, std::uint8_t bit, void (*call)(Component&)) {
  ++m_LifecycleDepth;
  bool prune = false;
  // Indexing, not iterators: the list only grows between frames, but hooks may read it.
  for (std::size_t i = 0; i < list.size(); ++i) {
    Component* c = list[i];
    if (!(c->m_HookMask & bit)) {
      prune = true;
      continue;
    }
    // Inactive components keep their place in the list, so they resume in the same order when
    // activated again.
    if (!c->m_Activated || !c->IsActiveAndEnabled()) continue;
    call(*c);
    if (!(c->m_HookMask & bit)) prune = true;  // the hook was not overridden
  }
  if (prune) std::erase_if(list, [bit](Component* c) { return !(c->m_HookMask & bit); });
  --m_LifecycleDepth;
}

void World::RunBegins() {
  ++m_LifecycleDepth;
  // Components queued while these hooks run begin next frame.
  auto queue = std::move(m_BeginQueue);
  // A moved-from vector has an unspecified content, so it is emptied explicitly.
  m_BeginQueue.clear();
  for (std::size_t i = 0; i < queue.size(); ++i) {
    Component* c = queue[i];
    if (!c) continue;  // destroyed while waiting
    // Cleared before the checks below; otherwise QueueBegin would refuse a skipped component when
    // it is next activated.
    c->m_BeginQueued = false;
    if (c->m_Begun || !c->m_Activated || !c->IsActiveAndEnabled()) continue;  // queued again on activation
    // Set before the hook, so that a component toggled off and on inside OnBegin is not queued for
    // a second begin.
    c->m_Begun = true;
    c->OnBegin();
    m_NewlyBegun.push_back(c);
  }
  --m_LifecycleDepth;
  MergeNewlyBegun();
}

// Adds freshly begun components to the hook lists they have a bit for and sorts just the lists
// that grew. Lower m_Order runs first and ties go by attachment: orders 0, 0, -5 with sequences 1,
// 2, 3 run as 3, 1, 2. m_InTickLists prevents double entries.
void World::MergeNewlyBegun() {
  if (m_NewlyBegun.empty()) return;
  auto sortList = [](std::vector<Component*>& list) {
    std::stable_sort(list.begin(), list.end(), [](const Component* a, const Component* b) {
      if (a->m_Order != b->m_Order) return a->m_Order < b->m_Order;
      return a->m_Sequence < b->m_Sequence;
    });
  };
  bool tick = false, physics = false, late = false;
  for (Component* c : m_NewlyBegun) {
    if (!c || !c->IsAlive() || c->m_InTickLists) continue;
    c->m_InTickLists = true;
    if (c->m_HookMask & Component::kTickHook) m_TickList.push_back(c), tick = true;
    if (c->m_HookMask & Component::kPhysicsHook) m_PhysicsList.push_back(c), physics = true;
    if (c->m_HookMask & Component::kLateHook) m_LateList.push_back(c), late = true;
  }
  m_NewlyBegun.clear();
  if (tick) sortList(m_TickList);
  if (physics) sortList(m_PhysicsList);
  if (late) sortList(m_LateList);
}

// ---------------------------------------------------------------------------------------------
// Objects and components

Object& World::CreateObject(std::string name, Object* parent) {
  std::unique_ptr<Object> object(new Object(*this, std::move(name)));
  Object& ref = *object;
  ++m_ObjectCount;
  if (parent) {
    ref.m_Parent = parent;
    ref.m_ActiveInHierarchy = parent->m_ActiveInHierarchy;
    parent->m_Children.push_back(std::move(object));
  } else {
    m_Roots.push_back(std::move(object));
  }
  // FlushBatch uses this record to tell new objects from existing ones and to find the roots of
  // new trees.
  if (m_BatchDepth > 0) m_BatchObjects.push_back(&ref);
  return ref;
}

// Registers a component under its exact dynamic type and, outside a batch, runs its creation at
// once if its object is active. On an inactive object the hooks wait for OnActiveChanged. The
// component must be fully constructed, because typeid inside a base constructor would name the
// base.
void World::OnComponentAttached(Component& c) {
  c.m_Sequence = m_NextSequence++;
  std::vector<Component*>& bucket = m_ByType[std::type_index(typeid(c))];
  // A bucket going from empty to filled can add a match, so the cached match lists become stale.
  // Growing a filled bucket does not matter, as the cache points at the buckets themselves.
  if (bucket.empty()) ++m_BucketGeneration;
  bucket.push_back(&c);
  ++m_ComponentCount;
  if (m_BatchDepth > 0) {
    m_BatchComponents.push_back(&c);
  } else if (c.m_Object->ActiveInHierarchy()) {
    RunCreation({&c});
    SettleIfIdle();
  }
}

// Gathers components not yet created, parents before children. An inactive object ends the walk
// for its whole branch.
void World::CollectPreorder(Object& object, std::vector<Component*>& out) const {
  if (!object.m_ActiveInHierarchy) return;
  for (auto& c : object.m_Components)
    if (!c->m_Created) out.push_back(c.get());
  for (auto& child : object.m_Children) CollectPreorder(*child, out);
}

// Runs in two passes, by m_Order with ties in the order given, which for new trees is parents
// first. Conditions are tested right before each use because an earlier hook may have changed
// them.
void World::RunCreation(std::vector<Component*> components) {
  ++m_LifecycleDepth;
  std::stable_sort(components.begin(), components.end(),
                   [](const Component* a, const Component* b) { return a->m_Order < b->m_Order; });
  // Every creation hook first, so activation hooks can rely on their neighbours being set up.
  std::vector<Ref<Component>> created;
  for (Component* c : components) {
    // An earlier hook may have deactivated the object (an A/B switch does) or created it.
    if (c->m_Created || !c->m_Object->ActiveInHierarchy() || c->IsDestroyPending()) continue;
    // Set before the hook, so a nested RunCreation started from OnCreate cannot create the same
    // component twice.
    c->m_Created = true;
    created.emplace_back(c);
    c->OnCreate();
  }
  // Walks the full list, since OnActiveChanged also passes components created earlier that just
  // need activating again.
  for (Component* c : components) {
    if (c->m_Created && !c->m_Activated && c->m_Enabled && c->m_Object->ActiveInHierarchy() && c->IsAlive())
      ActivateComponent(*c);
  }
  --m_LifecycleDepth;
}

void World::ActivateComponent(Component& c) {
  // Set before the hook, so a component that disables itself in OnActivate still gets its
  // OnDeactivate. RunBegins then skips its queue entry.
  c.m_Activated = true;
  c.OnActivate();
  QueueBegin(c);
}

void World::DeactivateComponent(Component& c) {
  // Pairs the hooks: OnDeactivate runs just for a component that was activated, and the flag is
  // cleared first so a nested call returns here.
  if (!c.m_Activated) return;
  c.m_Activated = false;
  c.OnDeactivate();
}

void World::QueueBegin(Component& c) {
  // OnBegin runs once in a lifetime, and a component switched off and on several times before the
  // next frame is queued once.
  if (c.m_Begun || c.m_BeginQueued) return;
  c.m_BeginQueued = true;
  m_BeginQueue.push_back(&c);
}

// Expects m_ActiveInHierarchy to be up to date on the listed objects. Deactivation happens during
// the walk, while activations are collected so that RunCreation can finish every creation hook
// before the first activation hook.
void World::OnActiveChanged(const std::vector<Object*>& changed) {
  ++m_LifecycleDepth;
  std::vector<Component*> toCreateOrActivate;
  for (Object* o : changed) {
    if (o->m_ActiveInHierarchy) {
      for (auto& c : o->m_Components) toCreateOrActivate.push_back(c.get());
    } else {
      for (auto& c : o->m_Components) {
        // Routines stop when the object becomes inactive; disabling a single component goes
        // through OnComponentEnabledChanged, which leaves them running.
        c->StopAllRoutines();
        DeactivateComponent(*c);
      }
    }
  }
  if (!toCreateOrActivate.empty()) {
    if (m_BatchDepth > 0) {
      m_BatchComponents.insert(m_BatchComponents.end(), toCreateOrActivate.begin(), toCreateOrActivate.end());
    } else {
      RunCreation(std::move(toCreateOrActivate));
    }
  }
  --m_LifecycleDepth;
  SettleIfIdle();
}

void World::OnComponentEnabledChanged(Component& c) {
  if (!c.m_Created) return;  // picked up when it is created
  ++m_LifecycleDepth;
  // Enabling a component on an inactive object does nothing yet; it is activated when the object
  // becomes active.
  if (c.m_Enabled && c.m_Object->ActiveInHierarchy() && !c.m_Activated) ActivateComponent(c);
  else if (!c.m_Enabled) DeactivateComponent(c);
  --m_LifecycleDepth;
  SettleIfIdle();
}

void World::SettleIfIdle() {
  // Outside a frame and outside any hook, destruction asked for by the hooks just run happens now.
  if (CanActNow()) ProcessDestroyQueue();
}

World::CreationBatch::CreationBatch(World& world) : m_World(world) { ++m_World.m_BatchDepth; }

World::CreationBatch::~CreationBatch() {
  // Nested batches fold into the outermost one, which alone runs the hooks. The depth is already 0
  // during the flush, so objects created by those hooks get their own hooks right away.
  if (--m_World.m_BatchDepth == 0) {
    m_World.FlushBatch();
    m_World.SettleIfIdle();
  }
}

void World::FlushBatch() {
  // Moved out first, because the hooks run below may open batches that fill these lists again.
  auto objects = std::move(m_BatchObjects);
  auto components = std::move(m_BatchComponents);
  m_BatchObjects.clear();
  m_BatchComponents.clear();
  std::unordered_set<const Object*> made(objects.begin(), objects.end());
  std::vector<Component*> list;
  // Whole new trees in hierarchy order, parents first.
  for (Object* o : objects) {
    if (!o->IsAlive()) continue;
    // Walks start only at objects whose parent is not new. For a new parent with a new child, the
    // parent's walk already reaches the child, which would otherwise be listed twice.
    if (!o->m_Parent || !made.count(o->m_Parent)) CollectPreorder(*o, list);
  }
  // Components added to objects that existed before the batch.
  for (Component* c : components)
    if (c->IsAlive() && !made.count(c->m_Object) && !c->m_Created) list.push_back(c);
  if (!list.empty()) RunCreation(std::move(list));
}

Object* World::Instantiate(const ObjectRecipe& recipe, Object* parent) {
  // A Ref, because closing the batch runs hooks and may carry out destruction. If the new root is
  // destroyed there, the caller gets nullptr instead of a dangling pointer.
  Ref<Object> root;
  {
    CreationBatch batch(*this);
    root = recipe.Build(*this, parent);
  }
  return root.Get();
}

Object* World::Instantiate(const ObjectRecipe& recipe, const glm::vec3& position, const glm::quat& rotation,
                           Object* parent) {
  Ref<Object> root;
  {
    CreationBatch batch(*this);
    root = recipe.Build(*this, parent);
    // Placed before the batch closes, so creation and activation hooks already see the final
    // position and rotation.
    if (root) root->GetTransform().SetPositionAndRotation(position, rotation);
  }
  return root.Get();
}

void World::KeepAcrossLoads(Object& object) {
  Object* root = object.Root();
  if (root != &object) {
    std::string message = "'";
    message += object.Path();
    message += "' is not a root object; its whole tree is kept across scene loads";
    Log::Warning(message);
  }
  // The flag goes on the root because UnloadScene looks at roots alone.
  root->m_KeptAcrossLoads = true;
}

Object* World::Find(std::string_view path) const {
  std::size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (auto& root : m_Roots) {
    if (root->m_Name != first || !root->IsAlive()) continue;
    if (slash == std::string_view::npos) return root.get();
    // For "A/B/C" the root is matched by "A" and searches itself for "B/C". Roots may share a
    // name, so a failed search goes on to the next one.
    if (Object* found = root->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

// Hands ownership to the caller: dropping the result frees the object and its subtree. m_Parent is
// left as it was, and siblings keep their order. Returns nullptr if the object is not in the list.
std::unique_ptr<Object> World::DetachFromParent(Object& object) {
  auto& siblings = object.m_Parent ? object.m_Parent->m_Children : m_Roots;
  // From the back: the objects created last are the ones most often destroyed first.
  for (std::size_t i = siblings.size(); i-- > 0;) {
    if (siblings[i].get() == &object) {
      std::unique_ptr<Object> owned = std::move(siblings[i]);
      siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(i));
      return owned;
    }
  }
  return nullptr;
}

void World::AdoptRoot(std::unique_ptr<Object> object) {
  object->m_Parent = nullptr;
  m_Roots.push_back(std::move(object));
}

// ---------------------------------------------------------------------------------------------
// Finding components

const std::vector<const std::vector<Component*>*>& World::MatchingBuckets(TypeTestFn test) const {
  BucketMatches& m = m_Matches[test];
  // A bucket emptied since the last rebuild may still be listed; callers then simply loop over
  // nothing.
  if (m.generation != m_BucketGeneration) {
    m.generation = m_BucketGeneration;
    m.buckets.clear();
    // Buckets are never removed, and the map's elements stay where they are when it grows.
    for (auto& [type, bucket] : m_ByType)
      if (!bucket.empty() && test(*bucket.front())) m.buckets.push_back(&bucket);  // one bucket holds one exact type
  }
  return m.buckets;
}

void* World::FindFirstMatching(TypeTestFn test, bool includeInactive, void* (*cast)(Component*)) const {
  Component* best = nullptr;
  for (const std::vector<Component*>* bucket : MatchingBuckets(test)) {
    for (Component* c : *bucket) {
      if (!includeInactive && !c->m_Object->ActiveInHierarchy()) continue;
      // The first eligible entry is the oldest of its type, so comparing one per bucket is enough.
      // With sequences 4, 9 in one bucket and 2, 7 in another, and 2 inactive, the candidates are
      // 4 and 7 and the result is 4.
      if (!best || c->m_Sequence < best->m_Sequence) best = c;
      break;  // buckets are in creation order
    }
  }
  return best ? cast(best) : nullptr;
}

std::size_t World::CountMatching(TypeTestFn test, bool includeInactive) const {
  std::size_t n = 0;
  for (const std::vector<Component*>* bucket : MatchingBuckets(test))
    for (Component* c : *bucket)
      if (includeInactive || c->m_Object->ActiveInHierarchy()) ++n;
  return n;
}

std::vector<Component*> World::AllMatching(TypeTestFn test, bool includeInactive) const {
  std::vector<Component*> out;
  const auto& buckets = MatchingBuckets(test);
  for (const std::vector<Component*>* bucket : buckets)
    for (Component* c : *bucket)
      if (includeInactive || c->m_Object->ActiveInHierarchy()) out.push_back(c);
  // A single bucket is already in creation order; several have to be merged by sequence.
  if (buckets.size() > 1)
    std::sort(out.begin(), out.end(), [](const Component* a, const Component* b) { return a->m_Sequence < b->m_Sequence; });
  return out;
}

// ---------------------------------------------------------------------------------------------
// Destruction

void World::Destroy(Object& object) {
  // Repeated requests are ignored, so teardown runs once.
  if (object.m_DestroyPending || !object.IsAlive()) return;
  object.m_DestroyPending = true;
  m_DestroyObjects.emplace_back(&object);
  if (CanActNow()) ProcessDestroyQueue();
}

void World::Destroy(Component& component) {
  if (component.m_DestroyPending || !component.IsAlive()) return;
  component.m_DestroyPending = true;
  m_DestroyComponents.emplace_back(&component);
  if (CanActNow()) ProcessDestroyQueue();
}

void World::ProcessDestroyQueue() {
  // Teardown hooks may ask for more destruction; keep going until nothing is left.
  while (!m_DestroyObjects.empty() || !m_DestroyComponents.empty()) {
    // Moved out so that requests made by teardown hooks land in fresh queues for the next round.
    // The queues hold Refs, so a target that died in an earlier round is dropped below.
    auto objectRefs = std::move(m_DestroyObjects);
    auto componentRefs = std::move(m_DestroyComponents);
    m_DestroyObjects.clear();
    m_DestroyComponents.clear();
    std::vector<Object*> objects;
    std::vector<Component*> components;
    for (auto& r : objectRefs)
      if (r) objects.push_back(r.Get());
    for (auto& r : componentRefs)
      if (r) components.push_back(r.Get());
    DestroyNow(std::move(objects), std::move(components));
  }
}

// Works in phases over everything doomed: stop routines, deactivate, tear down, mark dead, purge
// the lists, free. Memory goes last, so a teardown hook can still reach its doomed neighbours.
void World::DestroyNow(std::vector<Object*> objects, std::vector<Component*> components) {
  ++m_LifecycleDepth;
  std::unordered_set<const Object*> doomedObjects;
  std::vector<Object*> tops;      // roots of the doomed subtrees
  std::vector<Object*> allObjects;  // every doomed object, parents first
  std::vector<Component*> doomed;
  std::function<void(Object&)> collect = [&](Object& o) {
    doomedObjects.insert(&o);
    allObjects.push_back(&o);
    // Marks the whole subtree, so a hook calling Destroy on a descendant does not queue it again.
    o.m_DestroyPending = true;
    for (auto& c : o.m_Components) doomed.push_back(c.get());
    for (auto& child : o.m_Children) collect(*child);
  };
  std::unordered_set<const Object*> requested(objects.begin(), objects.end());
  for (Object* o : objects) {
    bool covered = false;
    // An object with a requested ancestor is left to that ancestor's walk. If a parent and its
    // child are both requested, just the parent becomes a top, and the child is freed once, with
    // it.
    for (const Object* p = o->m_Parent; p && !covered; p = p->m_Parent) covered = requested.count(p) > 0;
    if (!covered && !doomedObjects.count(o)) {
      tops.push_back(o);
      collect(*o);
    }
  }
  std::vector<Component*> loose;  // components destroyed alone
  for (Component* c : components) {
    // Components of doomed objects were already collected, and duplicates in the request are
    // dropped.
    if (doomedObjects.count(c->m_Object) || std::find(loose.begin(), loose.end(), c) != loose.end()) continue;
    loose.push_back(c);
    doomed.push_back(c);
  }

  for (Component* c : doomed) c->StopAllRoutines();
  for (Component* c : doomed) DeactivateComponent(*c);
  for (Component* c : doomed)
    if (c->m_Created) c->OnTeardown();
  for (Component* c : doomed) {
    c->StopAllRoutines();  // a teardown hook may have started one
    c->MarkDestroyed();
    Unregister(*c);
  }
  // From here on Refs to the doomed objects test false, although the memory still exists.
  for (Object* o : allObjects) o->MarkDestroyed();

  auto gone = [](Component* c) { return !c || !c->IsAlive(); };
  // The purge reads IsAlive, so it must come after the marking and before anything is freed.
  std::erase_if(m_TickList, gone);
  std::erase_if(m_PhysicsList, gone);
  std::erase_if(m_LateList, gone);
  std::erase_if(m_NewlyBegun, gone);
  std::erase_if(m_BatchComponents, gone);
  for (Component*& c : m_BeginQueue)
    if (gone(c)) c = nullptr;
  std::erase_if(m_BatchObjects, [](Object* o) { return !o->IsAlive(); });

  for (Component* c : loose) {
    auto& list = c->m_Object->m_Components;
    std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
  }
  m_ObjectCount -= allObjects.size();
  // Releasing a top frees its whole subtree through the owning pointers, so descendants are not
  // detached one by one.
  for (Object* o : tops) DetachFromParent(*o).reset();
  --m_LifecycleDepth;
}

// Needs the full dynamic type, so it must run before the destructor. An emptied bucket stays in
// the map because m_Matches may hold its address.
void World::Unregister(Component& c) {
  auto it = m_ByType.find(std::type_index(typeid(c)));
  if (it != m_ByType.end()) std::erase(it->second, &c);
  --m_ComponentCount;
}

// ---------------------------------------------------------------------------------------------
// Scenes

bool World::LoadScene(std::string_view name) {
  std::unique_ptr<SceneRecipe> recipe = m_SceneSource ? m_SceneSource(name) : nullptr;
  if (!recipe) {
    Log::Error("no scene named '" + std::string(name) + "'");
    return false;
  }
  // Unloading here would destroy objects whose hooks are still on the stack, so the request waits
  // for ProcessSceneLoads. A later request replaces a waiting one, and true then means accepted,
  // not loaded.
  if (!CanActNow()) {
    m_PendingScene = std::string(name);
    m_PendingRecipe = std::move(recipe);
    return true;
  }
  return ActivateScene(std::string(name), std::move(recipe), false);
}

std::shared_ptr<SceneLoadOperation> World::LoadSceneInBackground(std::string_view name) {
  std::unique_ptr<SceneRecipe> recipe = m_SceneSource ? m_SceneSource(name) : nullptr;
  if (!recipe) {
    Log::Error("no scene named '" + std::string(name) + "'");
    return nullptr;
  }
  auto op = std::make_shared<SceneLoadOperation>(std::string(name), std::move(recipe));
  // Either way the scene is activated later, by ProcessSceneLoads.
  if (m_PrepareLoadsInline) op->Prepare();
  else op->StartPreparing();
  m_BackgroundLoads.push_back(op);
  return op;
}

void World::ProcessSceneLoads() {
  for (std::size_t i = 0; i < m_BackgroundLoads.size(); ++i) {
    // A copy of the shared pointer keeps the operation alive after it is erased from the list.
    auto op = m_BackgroundLoads[i];
    if (op->m_Prepared && op->m_Failed) {
      op->Finish(true);
      m_BackgroundLoads.erase(m_BackgroundLoads.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
    if (op->ReadyToActivate()) {
      // Erased before activation, because the new scene's hooks may start other loads and change
      // the list.
      m_BackgroundLoads.erase(m_BackgroundLoads.begin() + static_cast<std::ptrdiff_t>(i));
      bool ok = ActivateScene(op->SceneName(), op->TakeRecipe(), true);
      op->Finish(!ok);
      break;  // one scene per frame
    }
  }
  if (m_PendingRecipe) {
    // Moved out first, so a LoadScene called by the new scene's hooks can leave its own request
    // for the next frame.
    auto recipe = std::move(m_PendingRecipe);
    ActivateScene(std::move(m_PendingScene), std::move(recipe), false);
  }
}

bool World::ActivateScene(std::string name, std::unique_ptr<SceneRecipe> recipe, bool prepared) {
  // Preparation comes before unloading, so a scene that cannot be read leaves the current one
  // untouched. After UnloadScene there is no way back.
  if (!prepared && !recipe->Prepare([](float) {})) {
    Log::Error("scene '" + name + "' could not be loaded; the current scene stays");
    return false;
  }
  UnloadScene();
  bool built;
  {
    CreationBatch batch(*this);
    built = recipe->Build(*this);
  }
  m_SceneName = std::move(name);
  ++m_SceneLoads;
  if (!built) Log::Error("scene '" + m_SceneName + "' could not be built");
  return built;
}

void World::UnloadScene() {
  std::vector<Object*> roots;
  for (auto& root : m_Roots)
    if (!root->m_KeptAcrossLoads) roots.push_back(root.get());
  // Destroys directly, since Destroy would just queue the roots during a frame and the old scene
  // would overlap the new one. The queue is then emptied of what the teardown hooks asked for.
  DestroyNow(std::move(roots), {});
  ProcessDestroyQueue();
}

// ---------------------------------------------------------------------------------------------
// Application events

namespace {
// Takes a snapshot of the created, enabled components on active objects, because handlers may
// change the tree while an event is delivered.
void CollectCreated(Object& o, std::vector<Ref<Component>>& out) {
  if (!o.ActiveInHierarchy()) return;
  for (auto& c : o.Components())
    if (c->IsCreated() && c->Enabled()) out.emplace_back(c.get());
  for (auto& child : o.Children()) CollectCreated(*child, out);
}
}  // namespace

void World::SendAppPause(bool paused) {
  std::vector<Ref<Component>> list;
  for (auto& root : m_Roots) CollectCreated(*root, list);
  // Destruction requested by a handler waits until the rest have been told; SettleIfIdle then
  // carries it out if no frame or outer hook is running.
  ++m_LifecycleDepth;
  for (auto& c : list)
    if (c) c->OnAppPause(paused);
  --m_LifecycleDepth;
  SettleIfIdle();
}

void World::SendAppFocus(bool focused) {
  std::vector<Ref<Component>> list;
  for (auto& root : m_Roots) CollectCreated(*root, list);
  ++m_LifecycleDepth;
  for (auto& c : list)
    if (c) c->OnAppFocus(focused);
  --m_LifecycleDepth;
  SettleIfIdle();
}

// Only notifies the components; tearing the world down is left to Shutdown.
void World::SendAppQuit() {
  std::vector<Ref<Component>> list;
  for (auto& root : m_Roots) CollectCreated(*root, list);
  ++m_LifecycleDepth;
  for (auto& c : list)
    if (c) c->OnAppQuit();
  --m_LifecycleDepth;
  SettleIfIdle();
}

void World::Shutdown() {
  if (m_ShuttingDown) return;
  m_ShuttingDown = true;
  // Finish joins the worker, so this waits for any preparation still running.
  for (auto& op : m_BackgroundLoads) op->Finish(true);
  m_BackgroundLoads.clear();
  m_PendingRecipe.reset();
  ProcessDestroyQueue();
  // Teardown hooks could create objects; a few rounds settle it.
  for (int round = 0; round < 8 && !m_Roots.empty(); ++round) {
    // Takes every root, including those kept across scene loads.
    std::vector<Object*> roots;
    for (auto& root : m_Roots) roots.push_back(root.get());
    DestroyNow(std::move(roots), {});
    ProcessDestroyQueue();
  }
  // Systems go after the objects, so they still exist while teardown hooks run.
  m_SystemCache.clear();
  m_Systems.clear();
  m_SystemCache.clear();
}

}  // namespace eng
