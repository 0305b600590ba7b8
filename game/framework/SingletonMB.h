#pragma once
#include <mutex>
#include <string>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "game/framework/SceneWorld.h"

namespace game {

namespace detail {
// The unqualified C++ name of a type ("SaveManager"), for log lines.
std::string SingletonTypeName(const std::type_info& type);
// Logs that the scene holds more than one component of a singleton type.
void WarnSeveralSingletons(const std::type_info& type);
}  // namespace detail

// Base of every scene manager: a component that exists once in the loaded scene and is reached from
// anywhere through Instance(). The lookup finds the scene's component (inactive objects included)
// and caches it; it never creates one. A destroyed instance counts as absent, so the next lookup
// searches again, and a lookup in another world than the cached instance's searches that world.
template <class T>
class SingletonMB : public eng::Component {
 public:
  // The scene's single T, or nullptr. Safe to call from any thread: the lookup is locked.
  static T* Instance() {
    std::lock_guard<std::mutex> guard(_lock);
    eng::World* world = SceneWorld::Current();
    if (T* cached = _instance.Get(); cached && world && &cached->GetWorld() == world) return cached;
    _instance.Reset();
    if (!world) return nullptr;
    _instance.Reset(world->FindFirst<T>(true));
    if (world->Count<T>(true) > 1) detail::WarnSeveralSingletons(typeid(T));
    return _instance.Get();
  }

  // Activates or deactivates the object that carries the instance; nothing when there is none.
  static void SetActive(bool _Active) {
    if (T* instance = Instance()) instance->GetObject().SetActive(_Active);
  }

  // True once the application has started quitting.
  static bool IsQuitting() { return _isQuitting; }

 protected:
  // The quit hook: marks the type as quitting. Subclasses that extend it call this first.
  void OnAppQuit() override { _isQuitting = true; }
  // The teardown hook of subclasses, called when the component is destroyed.
  virtual void OnDestroySpecific() {}
  void OnTeardown() override { OnDestroySpecific(); }

 private:
  static inline eng::Ref<T> _instance;
  static inline std::mutex _lock;
  static inline bool _isQuitting = false;
};

}  // namespace game
