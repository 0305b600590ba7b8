/*
 * Holds the parsed JSON of a template and builds live objects from it. The public Build and Check
 * calls end in one private Build, which creates the objects, resolves their references and then
 * keeps or destroys the result.
 */
#include "engine/data/Template.h"

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/data/ObjectBuilder.h"
#include "engine/data/ReadContext.h"
#include "engine/data/TypeRegistry.h"

namespace eng {

Template::Template(const DataLibrary* library, std::string id, std::string file, std::unique_ptr<Json> root)
    : m_Library(library), m_Id(std::move(id)), m_File(std::move(file)), m_Root(std::move(root)) {
  if (auto it = m_Root->find("extends"); it != m_Root->end() && it->is_string()) m_BaseId = it->get<std::string>();
}

Template::~Template() = default;

Object* Template::Build(World& world, Object* parent) const {
  DataErrors errors;
  Object* root = Build(world, parent, errors);
  errors.Log();
  return root;
}

Object* Template::Build(World& world, Object* parent, DataErrors& errors) const { return Build(world, parent, errors, true); }

bool Template::Check(World& world, DataErrors& errors) const {
  DataErrors local;
  // Building without keeping runs the full read and resolve, then destroys the objects.
  Build(world, nullptr, local, false);
  errors.Append(local);
  return local.Empty();
}

Object* Template::Build(World& world, Object* parent, DataErrors& errors, bool keep) const {
  // Collected apart from the caller's errors, so that earlier ones cannot make this build fail.
  DataErrors local;
  Object* root = nullptr;
  {
    // Declared first and so destroyed last: the batch stays open until the builder and context are
    // gone.
    World::CreationBatch batch(world);
    ReadContext ctx(local, m_Library);
    ObjectBuilder builder(world, ctx);
    root = builder.BuildTemplate(*this, parent);
    ctx.ResolveAll();
    builder.Finish(keep && local.Empty());
  }
  errors.Append(local);
  return keep && local.Empty() ? root : nullptr;
}

bool Template::RootHasComponent(const std::function<bool(const Component&)>& is) const {
  // Goes from this template down through its bases, so an inherited component counts too.
  for (const Template* layer = this; layer; layer = layer->m_Base) {
    const auto components = layer->m_Root->find("components");
    if (components == layer->m_Root->end() || !components->is_array()) continue;
    for (const Json& entry : *components) {
      if (!entry.is_object()) continue;
      const auto type = entry.find("type");
      if (type == entry.end() || !type->is_string()) continue;
      const TypeInfo* info = TypeRegistry::Get().Find(type->get_ref<const std::string&>());
      if (!info || !info->createComponent) continue;
      // The predicate needs an instance, so a temporary one is created; it gets no fields from the
      // JSON and is attached to no object.
      if (const std::unique_ptr<Component> probe = info->createComponent(); probe && is(*probe)) return true;
    }
  }
  return false;
}

}  // namespace eng
