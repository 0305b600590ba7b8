#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"

namespace eng {

class DataLibrary;
class MaterialData;
class ModelData;

// Turns designer models and materials into shared meshes and materials, built once each, and keeps
// the ones made in code under a name. Asking for a model or material that does not exist logs a
// warning naming it (once) and gives a bright placeholder, never a crash.
class ModelLibrary {
 public:
  ModelLibrary();

  MeshPtr GetMesh(const ModelData& model);
  // Builds the mesh of the next designer model not built yet; false once every one is. A loading
  // screen calls it once a frame, so that the level's first frame finds its meshes made.
  bool PrepareNext(const DataLibrary& data);
  MaterialPtr GetMaterial(const MaterialData& material);

  void AddModel(std::string name, std::vector<PrimitiveDesc> parts, std::string material = "Lit");
  bool HasModel(std::string_view name) const;
  MeshPtr GetMesh(std::string_view name);
  std::string ModelMaterial(std::string_view name) const;

  void AddMaterial(std::string name, MaterialPtr material);
  bool HasMaterial(std::string_view name) const;
  MaterialPtr GetMaterial(std::string_view name);

  MeshPtr PlaceholderMesh() const { return m_PlaceholderMesh; }
  MaterialPtr PlaceholderMaterial() const { return m_PlaceholderMaterial; }

 private:
  struct Model {
    std::vector<PrimitiveDesc> parts;
    std::string material = "Lit";
    MeshPtr mesh;  // built on first use
  };
  bool WarnOnce(const std::string& key);

  std::map<std::string, Model, std::less<>> m_Models;
  std::map<std::string, MaterialPtr, std::less<>> m_Materials;
  std::map<const ModelData*, MeshPtr> m_RecordMeshes;
  std::size_t m_Prepared = 0;  // how far PrepareNext has gone through the data's records
  std::map<const MaterialData*, MaterialPtr> m_RecordMaterials;
  std::map<std::string, bool, std::less<>> m_Warned;
  MeshPtr m_PlaceholderMesh;
  MaterialPtr m_PlaceholderMaterial;
};

}  // namespace eng
