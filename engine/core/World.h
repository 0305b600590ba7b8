#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Recipe.h"
#include "engine/core/Time.h"
#include "engine/core/TypeCast.h"
#include "engine/routine/Scheduler.h"

namespace eng {

class SceneLoadOperation;

// Points of the frame at which engine modules (input, physics, animation, rendering) do their
// work; see World::Frame for the whole order.
enum class FrameStage { Events, Notifications, PhysicsStep, Animation, Render, EndOfFrame };

// An engine module that takes part in the frame: the physics world, the animation player, the
// renderer. Owned by the world, called in the order the modules were added.
class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  virtual void OnStage(FrameStage stage) = 0;
};

// Everything that lives: the current scene's objects, the objects kept across scene loads, the
// clocks, the random generator, the routine scheduler and the engine modules. Runs the frame and
// the lifecycle of every component.
class World {
 public:
  explicit World(std::uint32_t seed = 1);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // One frame, in this order: events, publisher notifications, first-activation hooks, physics
  // steps (each followed by trigger contacts), frame hooks, routines, animation, after-movement
  // hooks, destruction and a requested scene load, rendering, end-of-frame routines.
  void Frame(float unscaledDelta);
  bool InFrame() const { return m_InFrame; }

  // Objects. A new object is active and, without a parent, a root of the current scene.
  Object& CreateObject(std::string name, Object* parent = nullptr);
  // Destruction happens at the end of the frame (or at once outside a frame), children included.
  void Destroy(Object& object);
  void Destroy(Component& component);
  // Keeps the tree of `object` (its root) alive across scene loads.
  void KeepAcrossLoads(Object& object);
  const std::vector<std::unique_ptr<Object>>& Roots() const { return m_Roots; }
  // Follows a path of names from the roots ("Level/Bridge/Need").
  Object* Find(std::string_view path) const;

  // Builds a template. With a position and rotation they are the world placement; without them the
  // new root sits at the parent's origin (or the world origin).
  Object* Instantiate(const ObjectRecipe& recipe, Object* parent = nullptr);
  Object* Instantiate(const ObjectRecipe& recipe, const glm::vec3& position, const glm::quat& rotation,
                      Object* parent = nullptr);

  // The first component of a type (or interface) in creation order, inactive objects included
  // unless told otherwise; destroyed ones are absent. Cheap: it walks types, not components.
  template <class T>
  T* FindFirst(bool includeInactive = true) const {
    return static_cast<T*>(FindFirstMatching(TypeTest<T>(), includeInactive, &CastTo<T>));
  }
  template <class T>
  std::size_t Count(bool includeInactive = true) const {
    return CountMatching(TypeTest<T>(), includeInactive);
  }
  template <class T>
  std::vector<T*> FindAll(bool includeInactive = true) const {
    std::vector<T*> out;
    for (Component* c : AllMatching(TypeTest<T>(), includeInactive)) out.push_back(TypeCast::To<T>(c));
    return out;
  }

  // Scenes. The source turns a scene name into a recipe (the data library provides one).
  void SetSceneSource(SceneSource source) { m_SceneSource = std::move(source); }
  // Replaces the current scene: at the end of the frame, or at once outside a frame. Returns false
  // when no scene has that name (the current scene stays).
  bool LoadScene(std::string_view name);
  // Starts loading in the background; the scene replaces the current one at the end of the first
  // frame after it is prepared and activation is allowed. nullptr when no scene has that name.
  std::shared_ptr<SceneLoadOperation> LoadSceneInBackground(std::string_view name);
  const std::string& SceneName() const { return m_SceneName; }
  // Runs at a fixed frame time (headless, off screen) prepare background loads on the main thread
  // inside the call, so that a run replays frame for frame; the load still waits for activation.
  void SetPrepareLoadsInline(bool inline_) { m_PrepareLoadsInline = inline_; }
  std::uint64_t SceneLoadCount() const { return m_SceneLoads; }

  // Application events, routed to every created component of active objects.
  void SendAppPause(bool paused);
  void SendAppFocus(bool focused);
  void SendAppQuit();
  // Destroys every object, kept ones included, running their teardown hooks.
  void Shutdown();

  Time& GetTime() { return m_Time; }
  const Time& GetTime() const { return m_Time; }
  Random& GetRandom() { return m_Random; }
  Scheduler& GetScheduler() { return m_Scheduler; }

  template <class T, class... A>
  T& AddSystem(A&&... args) {
    auto system = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *system;
    m_Systems.push_back(std::move(system));
    m_SystemCache.clear();  // a type that found nothing may find this one now
    return ref;
  }
  // The first system of a type (or interface). Asked for many times a frame, so each type's answer
  // is remembered until the systems change.
  template <class T>
  T* GetSystem() const {
    auto [it, added] = m_SystemCache.try_emplace(std::type_index(typeid(T)), nullptr);
    if (added)
      for (auto& s : m_Systems)
        if (auto* t = TypeCast::To<T>(s.get())) {
          it->second = t;
          break;
        }
    return static_cast<T*>(it->second);
  }

  // While a batch is open, new objects and components get no hooks; closing the outermost batch
  // runs the creation hooks of everything it made, then the activation hooks. Loaders and
  // Instantiate use it so that a whole tree exists, fields bound, before any hook runs.
  class CreationBatch {
   public:
    explicit CreationBatch(World& world);
    ~CreationBatch();
    CreationBatch(const CreationBatch&) = delete;
    CreationBatch& operator=(const CreationBatch&) = delete;

   private:
    World& m_World;
  };

  // Counters for tests and the debug overlay.
  std::size_t ObjectCount() const { return m_ObjectCount; }
  std::size_t ComponentCount() const { return m_ComponentCount; }

 private:
  friend class Object;
  friend class Component;

  using TypeTestFn = bool (*)(const Component&);
  template <class T>
  static TypeTestFn TypeTest() {
    return [](const Component& c) { return TypeCast::To<const T>(&c) != nullptr; };
  }
  template <class T>
  static void* CastTo(Component* c) {
    return TypeCast::To<T>(c);
  }
  void* FindFirstMatching(TypeTestFn test, bool includeInactive, void* (*cast)(Component*)) const;
  std::size_t CountMatching(TypeTestFn test, bool includeInactive) const;
  // The buckets whose type passes `test`, remembered per test: a search by type runs every frame
  // in many places, and testing each of some hundred types each time was most of a frame's logic.
  const std::vector<const std::vector<Component*>*>& MatchingBuckets(TypeTestFn test) const;
  std::vector<Component*> AllMatching(TypeTestFn test, bool includeInactive) const;

  // Lifecycle (World.cpp and Lifecycle.cpp).
  void OnObjectCreated(Object& object);
  void OnComponentAttached(Component& component);
  void OnActiveChanged(const std::vector<Object*>& changed);
  void OnComponentEnabledChanged(Component& component);
  void RunCreation(std::vector<Component*> components);
  void CollectPreorder(Object& object, std::vector<Component*>& out) const;
  void ActivateComponent(Component& component);
  void DeactivateComponent(Component& component);
  void QueueBegin(Component& component);
  void RunBegins();
  void MergeNewlyBegun();
  void RunHookList(std::vector<Component*>& list, std::uint8_t bit, void (*call)(Component&));
  void ProcessDestroyQueue();
  void DestroyNow(std::vector<Object*> objects, std::vector<Component*> components);
  void ProcessSceneLoads();
  bool ActivateScene(std::string name, std::unique_ptr<SceneRecipe> recipe, bool prepared);
  void SettleIfIdle();
  bool CanActNow() const { return !m_InFrame && m_LifecycleDepth == 0 && m_BatchDepth == 0; }
  void UnloadScene();
  void RunStage(FrameStage stage);
  void Unregister(Component& component);
  std::unique_ptr<Object> DetachFromParent(Object& object);
  void AdoptRoot(std::unique_ptr<Object> object);
  void FlushBatch();

  Time m_Time;
  Random m_Random;
  Scheduler m_Scheduler;
  std::vector<std::unique_ptr<Object>> m_Roots;
  std::vector<std::unique_ptr<WorldSystem>> m_Systems;
  mutable std::unordered_map<std::type_index, void*> m_SystemCache;  // GetSystem's answers

  // Components by their exact type, in creation order: FindFirst walks types, not components.
  std::unordered_map<std::type_index, std::vector<Component*>> m_ByType;
  // MatchingBuckets' answers. An empty bucket cannot be tested (there is no component to ask), so
  // the answers are dropped whenever a bucket gains its first component.
  struct BucketMatches {
    std::uint64_t generation = 0;
    std::vector<const std::vector<Component*>*> buckets;
  };
  mutable std::unordered_map<TypeTestFn, BucketMatches> m_Matches;
  std::uint64_t m_BucketGeneration = 1;
  std::vector<Component*> m_TickList, m_PhysicsList, m_LateList, m_NewlyBegun;
  std::vector<Component*> m_BeginQueue;
  std::vector<Ref<Object>> m_DestroyObjects;
  std::vector<Ref<Component>> m_DestroyComponents;

  int m_BatchDepth = 0;
  std::vector<Object*> m_BatchObjects;
  std::vector<Component*> m_BatchComponents;

  SceneSource m_SceneSource;
  std::string m_SceneName;
  std::string m_PendingScene;
  std::unique_ptr<SceneRecipe> m_PendingRecipe;
  std::vector<std::shared_ptr<SceneLoadOperation>> m_BackgroundLoads;
  std::uint64_t m_SceneLoads = 0;

  std::uint64_t m_NextSequence = 1;
  std::size_t m_ObjectCount = 0;
  std::size_t m_ComponentCount = 0;
  bool m_PrepareLoadsInline = false;
  int m_LifecycleDepth = 0;  // > 0 while hooks run: destruction and scene loads wait
  bool m_InFrame = false;
  bool m_ShuttingDown = false;
};

}  // namespace eng
