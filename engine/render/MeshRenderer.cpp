/*
 * Chooses the mesh and default material of a renderer from a model record or a model name, and
 * keeps its morph weights. A name set before creation waits for OnCreate; one set later fetches
 * its mesh at once. An assigned mesh comes before the record, and the record before the name.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Log.h"
#include "engine/render/MaterialData.h"
#include "engine/render/ModelData.h"
#include "engine/render/RenderSettings.h"

#include "engine/data/Fields.h"

namespace eng {

void MeshRenderer::BindFields(Fields<MeshRenderer>& f) {
  f("m_Model", &MeshRenderer::m_Model);
  Renderer::BindFields(f);
}
ENG_COMPONENT(MeshRenderer);

void MeshRenderer::SetMorphWeight(int index, float weight) {
  if (index < 0 || index > 63) {
    Log::Warning("MeshRenderer on '" + GetObject().Path() + "': no morph target " + std::to_string(index));
    return;
  }
  // Grows on demand, with zeros in any gap: setting index 3 first leaves 0 to 2 at weight 0.
  if (static_cast<std::size_t>(index) >= m_MorphWeights.size()) m_MorphWeights.resize(index + 1, 0.f);
  m_MorphWeights[index] = weight;
}

float MeshRenderer::MorphWeight(int index) const {
  if (index < 0) {
    Log::Warning("MeshRenderer on '" + GetObject().Path() + "': no morph target " + std::to_string(index));
    return 0;
  }
  // An index never set reads as 0 without a warning, since the list holds entries only up to the
  // highest index set.
  return static_cast<std::size_t>(index) < m_MorphWeights.size() ? m_MorphWeights[index] : 0.f;
}

bool MeshRenderer::HasMorphWeights() const {
  for (float w : m_MorphWeights)
    if (w != 0) return true;
  return false;
}

MaterialPtr MeshRenderer::DefaultMaterial() {
  ModelLibrary& lib = RenderSettings::Of(GetWorld()).Models();
  // The record's own material comes first, then the one the library names for the model name, then
  // the base class's default.
  if (m_Model && m_Model->m_Material) return lib.GetMaterial(*m_Model->m_Material);
  if (!m_ModelName.empty()) return lib.GetMaterial(lib.ModelMaterial(m_ModelName));
  return Renderer::DefaultMaterial();
}

void MeshRenderer::SetModelName(std::string name) {
  m_ModelName = std::move(name);
  if (IsCreated()) m_Mesh = RenderSettings::Of(GetWorld()).Models().GetMesh(m_ModelName);
}

void MeshRenderer::OnCreate() {
  ModelLibrary& lib = RenderSettings::Of(GetWorld()).Models();
  // Each step runs only while no mesh is found, so a record whose lookup gives null still leaves
  // the name to be tried.
  if (!m_Mesh && m_Model) m_Mesh = lib.GetMesh(*m_Model);
  if (!m_Mesh && !m_ModelName.empty()) m_Mesh = lib.GetMesh(m_ModelName);
  Renderer::OnCreate();
}

}  // namespace eng
