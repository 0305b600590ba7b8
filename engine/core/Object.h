#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeCast.h"

namespace eng {

class Component;
class World;

// A scene object: a named node with a transform, a layer, an active flag, children and
// components. Objects are owned by the world (roots) or by their parent; code elsewhere holds
// Ref<Object>. Create them through World::CreateObject or by instantiating a template.
class Object final : public Tracked {
 public:
  ~Object() override;

  World& GetWorld() const { return m_World; }
  const std::string& Name() const { return m_Name; }
  void SetName(std::string name) { m_Name = std::move(name); }
  // "Parent/Child/Object" from the root of its tree.
  std::string Path() const;

  Transform& GetTransform() { return m_Transform; }
  const Transform& GetTransform() const { return m_Transform; }

  bool ActiveSelf() const { return m_ActiveSelf; }
  bool ActiveInHierarchy() const { return m_ActiveInHierarchy; }
  // Activating runs the creation hooks of components that were never created, then the activation
  // hooks; deactivating runs the deactivation hooks and stops the routines of the whole subtree.
  void SetActive(bool active);

  int Layer() const { return m_Layer; }
  void SetLayer(int layer) { m_Layer = layer; }
  // Sets the layer by name; logs an error and keeps the layer when the name is unknown.
  bool SetLayer(std::string_view layerName);

  Object* Parent() const { return m_Parent; }
  const std::vector<std::unique_ptr<Object>>& Children() const { return m_Children; }
  std::size_t ChildCount() const { return m_Children.size(); }
  Object* Child(std::size_t index) const { return m_Children[index].get(); }
  Object* FindChild(std::string_view name) const;
  // Follows a path of child names separated by '/', relative to this object; ".." goes up.
  Object* Find(std::string_view path);
  Object* Root();
  bool IsDescendantOf(const Object& other) const;
  std::size_t SiblingIndex() const;
  // Re-parents this object (nullptr makes it a root of the scene). With keepWorldPlacement the
  // world position, rotation and scale are kept; otherwise the local values are.
  void SetParent(Object* parent, bool keepWorldPlacement = true);

  // Components, in the order they were added.
  const std::vector<std::unique_ptr<Component>>& Components() const { return m_Components; }
  template <class T, class... A>
  T& AddComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *c;
    Attach(std::move(c));
    return ref;
  }
  // Adds an already constructed component (used by the data loader for types chosen by name).
  Component& AddComponent(std::unique_ptr<Component> component);

  // The first component of a concrete type or an interface, or nullptr.
  template <class T>
  T* GetComponent() const {
    for (auto& c : m_Components)
      if (auto* t = TypeCast::To<T>(c.get()); t && IsLiveComponent(*c)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : m_Components)
      if (auto* t = TypeCast::To<T>(c.get()); t && IsLiveComponent(*c)) out.push_back(t);
    return out;
  }
  template <class T>
  T& GetOrAddComponent() {
    if (auto* t = GetComponent<T>()) return *t;
    return AddComponent<T>();
  }
  // Searches this object, then its descendants depth first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !m_ActiveInHierarchy) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& child : m_Children)
      if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  // Searches this object, then its ancestors.
  template <class T>
  T* GetComponentInParent() const {
    for (const Object* o = this; o; o = o->m_Parent)
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }

  // True between World::Destroy and the end of the frame, when the object is destroyed.
  bool IsDestroyPending() const { return m_DestroyPending; }

 private:
  friend class World;
  Object(World& world, std::string name);

  Component& Attach(std::unique_ptr<Component> component);
  static bool IsLiveComponent(const Component& c);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !m_ActiveInHierarchy) return;
    for (auto* t : GetComponents<T>()) out.push_back(t);
    for (auto& child : m_Children) child->CollectInChildren(out, includeInactive);
  }
  void UpdateActiveInHierarchy(bool parentActive, std::vector<Object*>& changed);

  World& m_World;
  std::string m_Name;
  Transform m_Transform;
  Object* m_Parent = nullptr;
  std::vector<std::unique_ptr<Object>> m_Children;
  std::vector<std::unique_ptr<Component>> m_Components;
  int m_Layer = 0;
  bool m_ActiveSelf = true;
  bool m_ActiveInHierarchy = true;
  bool m_DestroyPending = false;
  bool m_KeptAcrossLoads = false;
};

}  // namespace eng

// Object's templates need the whole component type.
#include "engine/core/Component.h"
