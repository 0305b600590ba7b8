#pragma once
#include <string>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace eng {

class ModelData;

// Draws a mesh: one made in code (SetMesh), the model record m_Model, or a model made in code and
// named by SetModelName. A model's mesh is shared by every renderer showing it (the renderer batches those into instanced draws).
// Morph weights use the authoring convention 0..100 per target.
class MeshRenderer : public Renderer {
 public:
  const MeshPtr& GetMesh() const { return m_Mesh; }
  void SetMesh(MeshPtr mesh) { m_Mesh = std::move(mesh); }

  void SetMorphWeight(int index, float weight);
  // 0 for a target never set; a warning for a negative index.
  float MorphWeight(int index) const;
  const std::vector<float>& MorphWeights() const { return m_MorphWeights; }
  bool HasMorphWeights() const;

  static void BindFields(Fields<MeshRenderer>& f);

  // Shows a model registered in code under this name (a warning and a placeholder when unknown).
  // Once created, the mesh changes at once.
  void SetModelName(std::string name);

  const ModelData* m_Model = nullptr;

 protected:
  void OnCreate() override;
  MaterialPtr DefaultMaterial() override;

 private:
  MeshPtr m_Mesh;
  std::string m_ModelName;
  std::vector<float> m_MorphWeights;
};

}  // namespace eng
