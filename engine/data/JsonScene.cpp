/*
 * Loads a scene in two steps that share m_Root and m_Prepared. Prepare parses the text and checks
 * the outer shape, and Build refuses to run unless that left no errors. Build then creates each
 * root node, resolves references once all roots exist, and keeps or discards the result as a
 * whole. A bad node does not stop the loop, so one run reports the problems of all nodes.
 */
#include "engine/data/JsonScene.h"

#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/data/JsonFile.h"
#include "engine/data/ObjectBuilder.h"
#include "engine/data/ReadContext.h"

namespace eng {

JsonScene::JsonScene(const DataLibrary* library, std::filesystem::path file, std::string displayFile)
    : m_Library(library), m_Path(std::move(file)), m_File(std::move(displayFile)), m_Root(std::make_unique<Json>()) {}

std::unique_ptr<JsonScene> JsonScene::FromText(const DataLibrary* library, std::string displayFile, std::string text) {
  auto scene = std::make_unique<JsonScene>(library, std::filesystem::path(), std::move(displayFile));
  scene->m_Text = std::move(text);
  scene->m_FromText = true;
  return scene;
}

// Defined here because the header only forward-declares Json, and unique_ptr needs the complete
// type to delete it.
JsonScene::~JsonScene() = default;

void JsonScene::Report(const DataErrors& errors) {
  m_Errors.Append(errors);
  if (m_LogErrors) errors.Log();
}

bool JsonScene::Prepare(const std::function<void(float)>& progress) {
  progress(0.f);
  DataErrors errors;
  bool ok = m_FromText ? JsonFile::Parse(m_Text, m_File, *m_Root, errors) : JsonFile::Read(m_Path, m_File, *m_Root, errors);
  if (ok) {
    if (!m_Root->is_object()) {
      errors.Add(m_File, "/", "expected a scene {\"objects\": [...]}");
    } else {
      for (auto& [key, value] : m_Root->items())
        if (key != "objects") errors.Add(m_File, "/" + key, "unknown key '" + key + "' of a scene (a scene has only \"objects\")");
      auto objects = m_Root->find("objects");
      if (objects == m_Root->end()) errors.Add(m_File, "/", "a scene needs \"objects\": [...]");
      else if (!objects->is_array()) errors.Add(m_File, "/objects", "expected a list of object nodes");
    }
  }
  Report(errors);
  // Stricter than ok: a repeated key parses but still blocks Build.
  m_Prepared = errors.Empty();
  progress(1.f);
  return m_Prepared;
}

bool JsonScene::Build(World& world) { return Build(world, true); }

bool JsonScene::Check(World& world) { return Build(world, false); }

bool JsonScene::Build(World& world, bool keep) {
  if (!m_Prepared) return false;
  DataErrors errors;
  {
    // Declared first so that it is destroyed last, after Finish has activated or destroyed the
    // roots.
    World::CreationBatch batch(world);
    ReadContext ctx(errors, m_Library);
    ObjectBuilder builder(world, ctx);
    std::vector<Object*> roots;
    // Points at roots rather than copying it, so references resolved later see the roots added by
    // the loop.
    PathBase base{nullptr, &roots};
    const Json& objects = (*m_Root)["objects"];
    ReadContext::DocumentScope doc(ctx, m_File);
    ReadContext::Scope objectsScope(ctx, "objects");
    for (std::size_t i = 0; i < objects.size(); ++i) {
      ReadContext::Scope scope(ctx, i);
      if (Object* root = builder.BuildNode(objects[i], nullptr, base)) roots.push_back(root);
    }
    ctx.ResolveAll();
    builder.Finish(keep && errors.Empty());
  }
  Report(errors);
  return errors.Empty();
}

}  // namespace eng
