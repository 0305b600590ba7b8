/*
 * Walks the live tree depth first and turns each object into a JSON node holding its placement,
 * components and children. Objects and components waiting to be destroyed are left out. The world,
 * text and file forms build on one another, and a single Writer serves a whole dump so that its
 * warnings are gathered across all roots.
 */
#include "engine/data/SceneWriter.h"

#include <nlohmann/json.hpp>
#include <set>
#include <typeindex>

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/JsonFile.h"
#include "engine/data/TypeRegistry.h"

namespace eng {
namespace {

struct Writer {
  WriteContext ctx;
  std::set<std::string> skippedTypes;

  void Node(const eng::Object& object, Json& out) {
    out = Json::object();
    out["name"] = object.Name();
    out["active"] = object.ActiveSelf();
    const std::string& layer = Layers::NameOf(object.Layer());
    if (!layer.empty()) out["layer"] = layer;
    const Transform& t = object.GetTransform();
    FieldCodec<glm::vec3>::Write(t.LocalPosition(), out["position"], ctx);
    FieldCodec<glm::quat>::Write(t.LocalRotation(), out["rotation"], ctx);
    FieldCodec<glm::vec3>::Write(t.LocalScale(), out["scale"], ctx);
    Json components = Json::array();
    for (auto& c : object.Components()) {
      if (c->IsDestroyPending()) continue;
      // typeid on the dereferenced component gives its concrete class, which is what the registry
      // is searched by.
      const TypeInfo* type = TypeRegistry::Get().Find(std::type_index(typeid(*c)));
      if (!type || type->GetKind() != TypeInfo::Kind::Component) {
        std::string name = typeid(*c).name();
        // The insert succeeds only for a name not seen before, so each skipped type is warned
        // about once per dump.
        if (skippedTypes.insert(name).second)
          Log::Warning("scene dump: components of the unregistered type " + detail::TypeLabel(typeid(*c)) + " are left out");
        continue;
      }
      Json entry = Json::object();
      entry["type"] = type->Name();
      if (!c->Enabled()) entry["enabled"] = false;
      // Fields write from an untyped pointer, so the component pointer first goes through the
      // type's own conversion.
      const void* instance = type->fromComponent(c.get());
      for (auto& field : type->FieldList()) field->Write(instance, entry[field->Name()], ctx);
      components.push_back(std::move(entry));
    }
    out["components"] = std::move(components);
    Json children = Json::array();
    for (auto& child : object.Children()) {
      if (child->IsDestroyPending()) continue;
      children.emplace_back();
      // The new element is filled in place. The recursion appends only to the child's own arrays,
      // so the reference stays valid.
      Node(*child, children.back());
    }
    out["children"] = std::move(children);
  }
};

}  // namespace

void SceneWriter::WriteObject(const eng::Object& object, Json& out) {
  Writer writer;
  writer.Node(object, out);
}

void SceneWriter::WriteWorld(const World& world, Json& out) {
  Writer writer;
  Json objects = Json::array();
  for (auto& root : world.Roots()) {
    if (root->IsDestroyPending()) continue;
    objects.emplace_back();
    writer.Node(*root, objects.back());
  }
  // A single pair that starts with a string makes the JSON library build an object here, not an
  // array.
  out = Json{{"objects", std::move(objects)}};
  for (auto& warning : writer.ctx.Warnings()) Log::Warning("scene dump: " + warning);
}

std::string SceneWriter::WorldText(const World& world) {
  Json out;
  WriteWorld(world, out);
  return out.dump(2) + "\n";
}

bool SceneWriter::WriteWorld(const World& world, const std::filesystem::path& file) {
  std::string error;
  if (!JsonFile::WriteText(file, WorldText(world), error)) {
    Log::Error("scene dump: " + error);
    return false;
  }
  return true;
}

}  // namespace eng
