/*
 * Builds world objects from JSON nodes by applying layers: a template's base chain first, then the
 * node that uses it, each overriding only the keys it names. BuildNode and BuildTemplate create an
 * object, ApplyLayer sets its own values, and ApplyComponents and ApplyChildren merge lists into
 * what earlier layers made, recursing through BuildNode for new children. Roots stay inactive
 * during the build. The caller resolves the context's references after building and then calls
 * Finish, which activates or destroys the roots. Errors go to the shared context and rarely stop
 * the work, so one pass finds many.
 */
#include "engine/data/ObjectBuilder.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/data/DataLibrary.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/NumberText.h"
#include "engine/data/Suggest.h"
#include "engine/data/Template.h"
#include "engine/data/TypeRegistry.h"

namespace eng {
namespace {

// The order here is the order in which ApplyLayer applies keys, so an object has its components
// before its children are built. A template root takes "extends" where a node takes "template" and
// "remove".
const std::vector<std::string>& NodeKeys(bool templateRoot) {
  static const std::vector<std::string> node = {"name",       "active",   "layer",    "position", "rotation",
                                                "scale",      "components", "children", "template", "remove"};
  static const std::vector<std::string> root = {"name",  "active",     "layer",    "position", "rotation",
                                                "scale", "components", "children", "extends"};
  return templateRoot ? root : node;
}

std::vector<std::string> ComponentTypeNames() {
  std::vector<std::string> out;
  for (const TypeInfo* t : TypeRegistry::Get().All())
    if (t->GetKind() == TypeInfo::Kind::Component) out.push_back(t->Name());
  return out;
}

// Long values are cut to 37 bytes plus "...", so the text stays within 40.
std::string Describe(const Json& v) {
  if (v.is_object()) return "an object";
  if (v.is_array()) return "a list";
  std::string s = v.dump();
  return s.size() > 40 ? s.substr(0, 37) + "..." : s;
}

}  // namespace

ObjectBuilder::ObjectBuilder(World& world, ReadContext& ctx) : m_World(world), m_Ctx(ctx) {}
ObjectBuilder::~ObjectBuilder() = default;

Object* ObjectBuilder::NewObject(std::string name, Object* parent) {
  Object& object = m_World.CreateObject(std::move(name), parent);
  // A parent that this build did not create also makes the object a root, as when a template is
  // built under an object already in the world.
  bool root = !parent || !m_Built.count(parent);
  m_Built.insert(&object);
  if (root) {
    // A root of this build: held inactive until everything exists and references are resolved.
    m_HeldRoots.push_back(&object);
    // Counts as active unless a layer says otherwise; SetActive changes this entry and Finish
    // applies it.
    m_HeldActive[&object] = true;
    object.SetActive(false);
  }
  return &object;
}

// Returns null only for a node that is not an object or that asks to remove something. With an
// unknown template it still builds a plain object, so that mistakes in the rest of the node are
// reported too.
Object* ObjectBuilder::BuildNode(const Json& node, Object* parent, const PathBase& base) {
  if (!node.is_object()) {
    m_Ctx.Error("expected an object node {\"name\": ..., \"components\": [...]}, found " + Describe(node));
    return nullptr;
  }
  const Template* t = nullptr;
  if (auto it = node.find("template"); it != node.end()) {
    ReadContext::Scope scope(m_Ctx, "template");
    const DataLibrary* library = m_Ctx.Library();
    if (!it->is_string()) {
      m_Ctx.Error("expected a template id, found " + Describe(*it));
    } else if (!(t = library ? library->FindTemplate(it->get<std::string>()) : nullptr)) {
      std::string id = it->get<std::string>();
      m_Ctx.Error("unknown template '" + id + "'" + (library ? DidYouMean(id, library->TemplateIds()) : std::string()));
    }
  }
  // ApplyChildren handles removals that match an inherited child, so one arriving here matched
  // nothing. "remove": false passes through and builds the node.
  if (auto it = node.find("remove"); it != node.end() && it->is_boolean() && it->get<bool>()) {
    ReadContext::Scope scope(m_Ctx, "remove");
    std::string name = node.contains("name") && node["name"].is_string() ? node["name"].get<std::string>() : "";
    m_Ctx.Error("there is no inherited child '" + name + "' to remove");
    return nullptr;
  }
  // The template's id is the default name. The node's own layer comes after the template so that
  // its values win.
  Object* object = NewObject(t ? t->Id() : "Object", parent);
  if (t) ApplyTemplate(*object, *t);
  ApplyLayer(*object, node, base, LayerKind::Node);
  return object;
}

Object* ObjectBuilder::BuildTemplate(const Template& t, Object* parent) {
  Object* object = NewObject(t.Id(), parent);
  ApplyTemplate(*object, t);
  return object;
}

// Collects the chain from the template to its furthest base, then applies it backwards. If C
// extends B and B extends A, the chain is C, B, A and the layers run A, B, C, so C has the last
// word.
void ObjectBuilder::ApplyTemplate(Object& object, const Template& t) {
  std::vector<const Template*> chain;
  for (const Template* at = &t; at; at = at->Base()) {
    if (std::find(chain.begin(), chain.end(), at) != chain.end()) break;  // the library reports the cycle
    chain.push_back(at);
  }
  // m_Instantiating holds the templates being applied further up the call stack. The whole chain
  // is tested, so if A has a child built from B, and B extends A, that child is caught as well as
  // a direct use of A. Without this the recursion would not end.
  for (const Template* layer : chain) {
    if (std::find(m_Instantiating.begin(), m_Instantiating.end(), layer) != m_Instantiating.end()) {
      m_Ctx.Error("template '" + layer->Id() + "' contains an instance of itself");
      return;
    }
  }
  m_Instantiating.insert(m_Instantiating.end(), chain.begin(), chain.end());
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    // Errors in this layer name the template's own file, and its references start from this
    // instance instead of the scene's roots.
    ReadContext::DocumentScope doc(m_Ctx, (*it)->File());
    ApplyLayer(object, (*it)->Root(), PathBase{&object, nullptr}, LayerKind::TemplateRoot);
  }
  // Nested calls have removed their own entries by now, so the last chain.size() entries are the
  // ones added above.
  m_Instantiating.resize(m_Instantiating.size() - chain.size());
}

// Keys that are absent leave the object as earlier layers made it. A bad or unknown key is
// reported and the remaining keys are still applied.
void ObjectBuilder::ApplyLayer(Object& object, const Json& node, const PathBase& base, LayerKind kind) {
  if (!node.is_object()) {
    m_Ctx.Error("expected an object node, found " + Describe(node));
    return;
  }
  bool templateRoot = kind == LayerKind::TemplateRoot;
  const auto& keys = NodeKeys(templateRoot);
  for (auto& [key, value] : node.items()) {
    if (std::find(keys.begin(), keys.end(), key) != keys.end()) continue;
    ReadContext::Scope scope(m_Ctx, key);
    if (templateRoot && key == "template") m_Ctx.Error("a template file cannot name a template; use \"extends\"");
    else m_Ctx.Error("unknown key '" + key + "' of an object node" + DidYouMean(key, keys));
  }
  // Known keys in a fixed order, so that messages follow the way a node reads.
  for (const std::string& key : keys) {
    auto found = node.find(key);
    if (found == node.end()) continue;
    const Json& value = *found;
    ReadContext::Scope scope(m_Ctx, key);
    if (key == "name") {
      if (value.is_string()) object.SetName(value.get<std::string>());
      else m_Ctx.Error("expected a name (a string), found " + Describe(value));
    } else if (key == "active") {
      SetActive(object, value);
    } else if (key == "layer") {
      SetLayer(object, value);
    } else if (key == "position") {
      // p is only a scratch value: a failed read or an out-of-range component leaves the current
      // position alone.
      if (glm::vec3 p{0}; ReadValue(value, p) && WithinPlacement(p, kMaxPosition, "a position"))
        object.GetTransform().SetLocalPosition(p);
    } else if (key == "rotation") {
      if (glm::quat r{1, 0, 0, 0}; ReadValue(value, r)) object.GetTransform().SetLocalRotation(r);
    } else if (key == "scale") {
      SetScale(object, value);
    } else if (key == "components") {
      ApplyComponents(object, value, base);
    } else if (key == "children") {
      ApplyChildren(object, value, base);
    } else if (key == "remove") {
      if (!value.is_boolean()) m_Ctx.Error("expected true or false, found " + Describe(value));
    }
    // "template" and "extends" were handled by whoever chose the layers.
  }
}

// Codecs return nothing, so success is judged by whether the error count grew. Without this test a
// failed read would put the caller's scratch default over an inherited value.
template <class V>
bool ObjectBuilder::ReadValue(const Json& value, V& out) {
  std::size_t before = m_Ctx.ErrorCount();
  FieldCodec<V>::Read(value, out, m_Ctx);
  return m_Ctx.ErrorCount() == before;
}

void ObjectBuilder::SetLayer(Object& object, const Json& value) {
  if (!value.is_string()) {
    m_Ctx.Error("expected a layer name, found " + Describe(value));
    return;
  }
  std::string name = value.get<std::string>();
  int layer = Layers::ByName(name);
  if (layer < 0) m_Ctx.Error("unknown layer '" + name + "'" + DidYouMean(name, Layers::Names()));
  else object.SetLayer(layer);
}

bool ObjectBuilder::WithinPlacement(const glm::vec3& v, float limit, const char* what) {
  // Far beyond any planet, and where float steps grow coarse enough to break physics and drawing.
  for (int i = 0; i < 3; ++i) {
    // The test is written so that NaN, which compares false, falls through to the error. The limit
    // itself is allowed.
    if (std::fabs(v[i]) <= limit) continue;
    m_Ctx.Error(std::string(what) + " component of " + ShortNumberText(v[i]) + " is out of range [" + NumberText(-limit) + ", " +
                NumberText(limit) + "]");
    return false;
  }
  return true;
}

// A single number scales all three axes. The JSON kind is tested first so that any other kind gets
// one message naming both accepted forms.
void ObjectBuilder::SetScale(Object& object, const Json& value) {
  if (value.is_number()) {
    if (float uniform = 1; ReadValue(value, uniform) && WithinPlacement(glm::vec3(uniform), kMaxScale, "a scale"))
      object.GetTransform().SetLocalScale(glm::vec3(uniform));
  } else if (value.is_array()) {
    if (glm::vec3 scale{1}; ReadValue(value, scale) && WithinPlacement(scale, kMaxScale, "a scale"))
      object.GetTransform().SetLocalScale(scale);
  } else {
    m_Ctx.Error("expected a scale (a number or [x, y, z]), found " + Describe(value));
  }
}

void ObjectBuilder::SetActive(Object& object, const Json& value) {
  if (!value.is_boolean()) {
    m_Ctx.Error("expected true or false, found " + Describe(value));
    return;
  }
  // A held root must stay inactive until Finish, so only the wish is recorded. If a template says
  // false and the node using it says true, the entry ends as true.
  if (auto held = m_HeldActive.find(&object); held != m_HeldActive.end()) held->second = value.get<bool>();
  else object.SetActive(value.get<bool>());
}

// The nth entry of a type patches the nth live component of that type, and entries beyond those
// add new ones. With two components of a type and three entries, the first two are patched and the
// third finds no match at occurrence 2, so it adds one.
void ObjectBuilder::ApplyComponents(Object& object, const Json& list, const PathBase& base) {
  if (!list.is_array()) {
    m_Ctx.Error("expected a list of components [{\"type\": ...}, ...], found " + Describe(list));
    return;
  }
  std::unordered_map<const TypeInfo*, std::size_t> seen;  // entries of each type in this layer
  for (std::size_t i = 0; i < list.size(); ++i) {
    ReadContext::Scope entryScope(m_Ctx, i);
    const Json& entry = list[i];
    if (!entry.is_object()) {
      m_Ctx.Error("expected a component {\"type\": ..., fields...}, found " + Describe(entry));
      continue;
    }
    auto typeIt = entry.find("type");
    if (typeIt == entry.end() || !typeIt->is_string()) {
      m_Ctx.Error("a component needs a \"type\" naming its component type");
      continue;
    }
    std::string typeName = typeIt->get<std::string>();
    const TypeInfo* type = TypeRegistry::Get().Find(typeName);
    if (!type || type->GetKind() != TypeInfo::Kind::Component) {
      ReadContext::Scope scope(m_Ctx, "type");
      if (type) m_Ctx.Error("'" + typeName + "' is not a component type");
      else m_Ctx.Error("unknown component type '" + typeName + "'" + DidYouMean(typeName, ComponentTypeNames()));
      continue;
    }
    // Counted only once the type is known to be valid, so a faulty entry does not shift the
    // matching of later ones.
    std::size_t occurrence = seen[type]++;
    Component* component = nullptr;
    std::size_t index = 0;
    for (auto& c : object.Components()) {
      // Compares the exact dynamic type; a component of a derived type does not match an entry
      // naming its base.
      if (c->IsDestroyPending() || std::type_index(typeid(*c)) != type->Type()) continue;
      if (index++ == occurrence) {
        component = c.get();
        break;
      }
    }
    if (!component) component = &object.AddComponent(type->createComponent());
    // MemberField casts this pointer straight back to the concrete type, so it must come from
    // fromComponent. With multiple inheritance the Component address may differ.
    void* instance = type->fromComponent(component);
    // Ties what is read below to this instance; ForgetSubtree later uses the same pointer to drop
    // it.
    ReadContext::OwnerScope owner(m_Ctx, instance, &object, base);
    for (auto& [key, value] : entry.items()) {
      if (key == "type") continue;
      ReadContext::Scope scope(m_Ctx, key);
      // Handled ahead of the field lookup, so a bound field named "enabled" would not be reached
      // from data.
      if (key == "enabled") {
        if (value.is_boolean()) component->SetEnabled(value.get<bool>());
        else m_Ctx.Error("expected true or false, found " + Describe(value));
        continue;
      }
      const FieldInfo* field = type->FindField(key);
      if (!field) {
        std::string suggestion = type->SuggestField(key);
        m_Ctx.Error("unknown field '" + key + "' of " + type->Name() +
                    (suggestion.empty() ? std::string() : " (did you mean '" + suggestion + "'?)"));
        continue;
      }
      field->Read(instance, value, m_Ctx);
    }
  }
}

// An entry that matches an inherited child patches or removes it; any other entry goes to
// BuildNode, which also reports entries that are not objects. Children added by this layer are not
// in the inherited list, so two new entries with the same name make two children.
void ObjectBuilder::ApplyChildren(Object& object, const Json& list, const PathBase& base) {
  if (!list.is_array()) {
    m_Ctx.Error("expected a list of child nodes, found " + Describe(list));
    return;
  }
  // Entries merge with the children that existed before this layer, by name.
  std::vector<Object*> inherited;
  for (auto& child : object.Children())
    if (!child->IsDestroyPending()) inherited.push_back(child.get());
  for (std::size_t i = 0; i < list.size(); ++i) {
    ReadContext::Scope scope(m_Ctx, i);
    const Json& entry = list[i];
    Object* match = nullptr;
    if (entry.is_object()) {
      if (auto name = entry.find("name"); name != entry.end() && name->is_string()) {
        auto it = std::find_if(inherited.begin(), inherited.end(),
                               [&](Object* c) { return c && c->Name() == name->get<std::string>(); });
        // Each inherited child is used up by its first match. Two inherited children named "Wheel"
        // thus take the first two "Wheel" entries in order, and after a removal a later entry of
        // that name builds a new child instead of touching the destroyed one.
        if (it != inherited.end()) {
          match = *it;
          *it = nullptr;
        }
      }
    }
    if (!match) {
      BuildNode(entry, &object, base);
      continue;
    }
    if (auto remove = entry.find("remove"); remove != entry.end() && remove->is_boolean() && remove->get<bool>()) {
      Remove(*match);
      continue;
    }
    // The template's layers were applied when the child was created, beneath later patches, so the
    // entry is refused whole.
    if (entry.contains("template")) {
      ReadContext::Scope templateScope(m_Ctx, "template");
      m_Ctx.Error("'" + match->Name() + "' is inherited; a patch cannot change its template");
      continue;
    }
    ApplyLayer(*match, entry, base, LayerKind::Node);
  }
}

// Drops the pending references of the child's components and those of all its descendants. Types
// that are not registered or have no fromComponent are passed over.
void ObjectBuilder::ForgetSubtree(const Object& object) {
  for (auto& c : object.Components())
    if (const TypeInfo* type = TypeRegistry::Get().Find(std::type_index(typeid(*c))); type && type->fromComponent)
      m_Ctx.ForgetOwner(type->fromComponent(c.get()));
  for (auto& child : object.Children()) ForgetSubtree(*child);
}

void ObjectBuilder::Remove(Object& child) {
  // Its fields must not be resolved into freed memory, and no hook of it may run.
  ForgetSubtree(child);
  // These steps must come before Destroy, since Unlist still walks the child's subtree.
  child.SetActive(false);
  Unlist(child);
  m_World.Destroy(child);  // may free it at once
}

// A stale address left in m_Built could match a later object allocated in the same place, and
// NewObject would then misjudge whether its child is a root. The const_cast serves only the lookup
// by key.
void ObjectBuilder::Unlist(const Object& object) {
  m_Built.erase(const_cast<Object*>(&object));
  for (auto& c : object.Children()) Unlist(*c);
}

// Call this after references are resolved, because activation is what ends the hold on the roots.
// On failure the roots are destroyed instead, including those that built without errors. Clearing
// the sets leaves no pointers to this build's objects behind.
void ObjectBuilder::Finish(bool ok) {
  for (Object* root : m_HeldRoots) {
    if (ok) root->SetActive(m_HeldActive[root]);
    else m_World.Destroy(*root);
  }
  m_HeldRoots.clear();
  m_HeldActive.clear();
  m_Built.clear();
}

}  // namespace eng
