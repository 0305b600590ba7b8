/*
 * Keeps the object tree and its active flags consistent and reports changes to the world. A parent
 * owns its children, each child points back through a raw m_Parent, and roots belong to the world.
 * SetActive and SetParent first update the cached m_ActiveInHierarchy down the subtree, collecting
 * the objects that flipped, and only then call OnActiveChanged once, so the world is told when the
 * flags are settled.
 */
#include "engine/core/Object.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace eng {

Object::Object(World& world, std::string name) : m_World(world), m_Name(std::move(name)), m_Transform(*this) {}

Object::~Object() {
  // Components go before children, as declared; both are already torn down by the world.
  m_Components.clear();
  m_Children.clear();
}

std::string Object::Path() const {
  std::string path = m_Name;
  for (const Object* o = m_Parent; o; o = o->m_Parent) path = o->m_Name + "/" + path;
  return path;
}

void Object::SetActive(bool active) {
  if (m_ActiveSelf == active) return;
  m_ActiveSelf = active;
  std::vector<Object*> changed;
  UpdateActiveInHierarchy(m_Parent ? m_Parent->m_ActiveInHierarchy : true, changed);
  if (!changed.empty()) m_World.OnActiveChanged(changed);
}

void Object::UpdateActiveInHierarchy(bool parentActive, std::vector<Object*>& changed) {
  bool now = parentActive && m_ActiveSelf;
  if (now == m_ActiveInHierarchy) return;  // the subtree below keeps its state too
  m_ActiveInHierarchy = now;
  // Added before its children are visited, so the list runs from parents to descendants.
  changed.push_back(this);
  for (auto& child : m_Children) child->UpdateActiveInHierarchy(now, changed);
}

bool Object::SetLayer(std::string_view layerName) {
  int layer = Layers::ByName(layerName);
  if (layer < 0) {
    Log::Error("object '" + Path() + "': no layer named '" + std::string(layerName) + "'");
    return false;
  }
  m_Layer = layer;
  return true;
}

Object* Object::FindChild(std::string_view name) const {
  for (auto& child : m_Children)
    if (child->m_Name == name) return child.get();
  return nullptr;
}

// Empty segments and "." are skipped, so "a//b" equals "a/b" and an empty path returns this
// object. Going up from a root makes current null, which ends the loop with nullptr.
Object* Object::Find(std::string_view path) {
  Object* current = this;
  while (!path.empty() && current) {
    std::size_t slash = path.find('/');
    std::string_view segment = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (segment.empty() || segment == ".") continue;
    current = segment == ".." ? current->m_Parent : current->FindChild(segment);
  }
  return current;
}

Object* Object::Root() {
  Object* o = this;
  while (o->m_Parent) o = o->m_Parent;
  return o;
}

bool Object::IsDescendantOf(const Object& other) const {
  for (const Object* o = m_Parent; o; o = o->m_Parent)
    if (o == &other) return true;
  return false;
}

std::size_t Object::SiblingIndex() const {
  const auto& siblings = m_Parent ? m_Parent->m_Children : m_World.Roots();
  for (std::size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i].get() == this) return i;
  return 0;
}

void Object::SetParent(Object* parent, bool keepWorldPlacement) {
  if (parent == m_Parent) return;
  // A cycle would make the upward walks in Path, Root and IsDescendantOf endless.
  if (parent == this || (parent && parent->IsDescendantOf(*this))) {
    Log::Error("object '" + Path() + "' cannot become a child of itself or of its own descendant");
    return;
  }
  // World values depend on the chain of parents, so they are read before the object moves.
  glm::vec3 position = m_Transform.Position();
  glm::quat rotation = m_Transform.Rotation();
  glm::vec3 scale = m_Transform.LossyScale();

  // self owns the object between the two lists; letting it go out of scope before it is handed on
  // would destroy this object.
  std::unique_ptr<Object> self = m_World.DetachFromParent(*this);
  m_Parent = parent;
  if (parent) {
    m_KeptAcrossLoads = false;  // only roots are kept; the new root decides
    parent->m_Children.push_back(std::move(self));
  } else {
    m_World.AdoptRoot(std::move(self));
  }
  m_Transform.MarkWorldDirty();
  if (keepWorldPlacement) {
    glm::vec3 parentScale = parent ? parent->m_Transform.LossyScale() : glm::vec3(1);
    // A parent scale of 0 cannot be divided out, so the world value is used as it is. Otherwise
    // world scale 6 under parent scale 2 gives local scale 3.
    auto safeDiv = [](float a, float b) { return b == 0 ? a : a / b; };
    m_Transform.SetLocalScale({safeDiv(scale.x, parentScale.x), safeDiv(scale.y, parentScale.y), safeDiv(scale.z, parentScale.z)});
    m_Transform.SetPositionAndRotation(position, rotation);
  }
  std::vector<Object*> changed;
  // The new parent can flip the state: an active object moved under an inactive one becomes
  // inactive in the hierarchy, though its own m_ActiveSelf stays true.
  UpdateActiveInHierarchy(parent ? parent->m_ActiveInHierarchy : true, changed);
  if (!changed.empty()) m_World.OnActiveChanged(changed);
}

Component& Object::AddComponent(std::unique_ptr<Component> component) { return Attach(std::move(component)); }

Component& Object::Attach(std::unique_ptr<Component> component) {
  // The reference stays valid after the move below, since only the owning pointer moves and not
  // the component.
  Component& c = *component;
  // Set before OnComponentAttached, because the component reaches its object and world only
  // through this pointer.
  c.m_Object = this;
  c.m_Order = c.ExecutionOrder();
  m_Components.push_back(std::move(component));
  m_World.OnComponentAttached(c);
  return c;
}

bool Object::IsLiveComponent(const Component& c) { return c.IsAlive(); }

}  // namespace eng
