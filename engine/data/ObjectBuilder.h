#pragma once
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/data/Json.h"
#include "engine/data/ReadContext.h"

namespace eng {

class DataLibrary;
class Object;
class Template;
class World;

// Turns object nodes (scene objects, template layers, instance patches) into live objects. Every
// layer is read straight into the objects it describes: components merge by type (the i-th entry
// of a type patches the i-th component of that type, or adds one), fields merge (lists replace,
// nested structs merge), children merge by name. New root objects are held inactive while they are
// built so that no hook can run before Finish; Finish either activates them (success) or destroys
// them (failure). Use it inside a World::CreationBatch and call ReadContext::ResolveAll before
// Finish.
class ObjectBuilder {
 public:
  ObjectBuilder(World& world, ReadContext& ctx);
  ~ObjectBuilder();
  ObjectBuilder(const ObjectBuilder&) = delete;
  ObjectBuilder& operator=(const ObjectBuilder&) = delete;

  // A node of the current document (the context's file and pointer are at the node), as a new
  // object under `parent` (nullptr: a scene root).
  Object* BuildNode(const Json& node, Object* parent, const PathBase& base);
  // An instance of a template, as it is.
  Object* BuildTemplate(const Template& t, Object* parent);
  // Activates the held roots when `ok`, or destroys everything built.
  void Finish(bool ok);

 private:
  enum class LayerKind { TemplateRoot, Node };
  Object* NewObject(std::string name, Object* parent);
  void ApplyTemplate(Object& object, const Template& t);
  void ApplyLayer(Object& object, const Json& node, const PathBase& base, LayerKind kind);
  void ApplyComponents(Object& object, const Json& list, const PathBase& base);
  void ApplyChildren(Object& object, const Json& list, const PathBase& base);
  void SetActive(Object& object, const Json& value);
  void SetLayer(Object& object, const Json& value);
  void SetScale(Object& object, const Json& value);
  // False, with an error, when a component of a position or scale lies beyond `limit`.
  bool WithinPlacement(const glm::vec3& v, float limit, const char* what);
  static constexpr float kMaxPosition = 1.0e6f;
  static constexpr float kMaxScale = 1.0e4f;
  // Reads a value through its field codec; true when it was read without a problem.
  template <class V>
  bool ReadValue(const Json& value, V& out);
  void Remove(Object& child);
  void ForgetSubtree(const Object& object);
  void Unlist(const Object& object);

  World& m_World;
  ReadContext& m_Ctx;
  std::vector<const Template*> m_Instantiating;  // to refuse a template that contains itself
  std::vector<Object*> m_HeldRoots;
  std::unordered_map<Object*, bool> m_HeldActive;
  std::unordered_set<Object*> m_Built;
};

}  // namespace eng
