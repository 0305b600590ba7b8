/*
 * Builds meshes and materials on first request and keeps them in maps, so later requests return
 * the same shared object. Records are keyed by their address, which must therefore stay the same
 * as long as the library is used; things made in code are keyed by name. A lookup by an unknown
 * name falls back to the placeholders made in the constructor. PrepareNext fills the same map that
 * GetMesh reads, so work done early is not repeated.
 */
#include "engine/render/ModelLibrary.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/data/DataLibrary.h"
#include "engine/render/MaterialData.h"
#include "engine/render/ModelData.h"
#include "engine/render/StackedSolids.h"

namespace eng {

ModelLibrary::ModelLibrary() {
  // Magenta and yellow checks: impossible to mistake for real content.
  PrimitiveDesc box;
  box.size = glm::vec3(1);
  box.placement = glm::translate(glm::mat4(1), glm::vec3(0, 0.5f, 0));
  box.color = glm::vec4(1, 0, 1, 1);
  MeshBuilder b;
  b.Add(box);
  m_PlaceholderMesh = b.Build("Placeholder");
  m_PlaceholderMaterial = std::make_shared<Material>("Unlit", "Placeholder");
  m_PlaceholderMaterial->SetTexture("_MainTex", Texture::Checker("Placeholder", 8, 2, {1, 0, 1, 1}, {1, 1, 0, 1}));
  // Each shader also becomes a material of the same name, so "Lit", the fallback of ModelMaterial,
  // resolves without any set-up.
  for (const char* shader : {"Lit", "Unlit", "Water", "Circle", "Transparent", "Planet"})
    AddMaterial(shader, std::make_shared<Material>(shader, shader));
}

// The lookup inserts false for a new key, so only the first call for it returns true. Callers
// prefix the key with "model:" or "material:" to keep equal names apart.
bool ModelLibrary::WarnOnce(const std::string& key) {
  if (m_Warned[key]) return false;
  m_Warned[key] = true;
  return true;
}

MeshPtr ModelLibrary::GetMesh(const ModelData& model) {
  MeshPtr& mesh = m_RecordMeshes[&model];
  if (!mesh) {
    MeshBuilder b;
    if (model.m_Stacked) {
      // The solids are gathered before anything is built, because what can be seen of one depends
      // on the others.
      StackedSolids solids;
      for (const auto& p : model.Primitives()) solids.Add(p);
      solids.Build(b);
    } else {
      for (const auto& p : model.Primitives()) b.Add(p);
    }
    mesh = b.Build(model.Id());
  }
  return mesh;
}

// With records palette, A, B the first call skips the palette, builds A and leaves the index at 2;
// the second builds B; the third returns false. The index relies on the ids keeping their order
// between calls.
bool ModelLibrary::PrepareNext(const DataLibrary& data) {
  const std::vector<std::string> ids = data.RecordIds();
  for (; m_Prepared < ids.size(); ++m_Prepared) {
    const auto* model = data.Find<ModelData>(ids[m_Prepared]);
    if (!model || m_RecordMeshes.count(model)) continue;
    GetMesh(*model);
    // The return skips the loop's own increment, so the index moves on here.
    ++m_Prepared;
    return true;
  }
  return false;
}

MaterialPtr ModelLibrary::GetMaterial(const MaterialData& data) {
  MaterialPtr& m = m_RecordMaterials[&data];
  if (m) return m;
  m = std::make_shared<Material>(data.m_Shader, data.Id());
  if (m->HasParameter("_Color")) m->SetColor(data.m_Color);
  if (m->HasParameter("_EmissionColor")) m->SetColor("_EmissionColor", data.m_EmissionColor);
  m->SetMainTextureOffset(data.m_MainTextureOffset);
  // The lists come after the fixed fields, so an entry of m_Colors named "_EmissionColor" has the
  // last word.
  for (const auto& f : data.m_Floats) m->SetFloat(f.m_Name, f.m_Value);
  for (const auto& c : data.m_Colors) m->SetColor(c.m_Name, c.m_Value);
  for (const auto& v : data.m_Vectors) m->SetVector(v.m_Name, v.m_Value);
  return m;
}

void ModelLibrary::AddModel(std::string name, std::vector<PrimitiveDesc> parts, std::string material) {
  Model m;
  m.parts = std::move(parts);
  m.material = std::move(material);
  // Adding under an existing name replaces the entry along with its built mesh; the next GetMesh
  // builds the new parts, while holders of the old mesh keep it.
  m_Models[std::move(name)] = std::move(m);
}

bool ModelLibrary::HasModel(std::string_view name) const { return m_Models.find(name) != m_Models.end(); }

MeshPtr ModelLibrary::GetMesh(std::string_view name) {
  auto it = m_Models.find(name);
  if (it == m_Models.end()) {
    if (WarnOnce("model:" + std::string(name))) Log::Warning("No model named '" + std::string(name) + "'; showing a placeholder");
    return m_PlaceholderMesh;
  }
  if (!it->second.mesh) {
    MeshBuilder b;
    for (const auto& part : it->second.parts) b.Add(part);
    it->second.mesh = b.Build(it->first);
  }
  return it->second.mesh;
}

std::string ModelLibrary::ModelMaterial(std::string_view name) const {
  auto it = m_Models.find(name);
  return it == m_Models.end() ? std::string("Lit") : it->second.material;
}

void ModelLibrary::AddMaterial(std::string name, MaterialPtr material) { m_Materials[std::move(name)] = std::move(material); }

bool ModelLibrary::HasMaterial(std::string_view name) const { return m_Materials.find(name) != m_Materials.end(); }

MaterialPtr ModelLibrary::GetMaterial(std::string_view name) {
  auto it = m_Materials.find(name);
  if (it != m_Materials.end()) return it->second;
  if (WarnOnce("material:" + std::string(name))) Log::Warning("No material named '" + std::string(name) + "'; showing a placeholder");
  return m_PlaceholderMaterial;
}

}  // namespace eng
