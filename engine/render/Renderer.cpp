/*
 * Keeps a renderer's material slots, filling them from data records on creation unless code set
 * them first. m_Slots and m_Own keep the same length, the flag marking slots already cloned for
 * this renderer. Setting a slot clears its flag, so the next OwnMaterial() clones again.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/RenderSettings.h"

namespace eng {

MaterialPtr Renderer::SharedMaterial(std::size_t slot) const { return slot < m_Slots.size() ? m_Slots[slot] : nullptr; }

void Renderer::SetSharedMaterial(std::size_t slot, MaterialPtr material) {
  if (slot >= m_Slots.size()) {
    // Setting slot 2 on an empty list leaves slots 0 and 1 null.
    m_Slots.resize(slot + 1);
    m_Own.resize(slot + 1, false);
  }
  m_Slots[slot] = std::move(material);
  m_Own[slot] = false;
}

void Renderer::SetSharedMaterials(std::vector<MaterialPtr> materials) {
  m_Slots = std::move(materials);
  m_Own.assign(m_Slots.size(), false);
}

Material& Renderer::OwnMaterial(std::size_t slot) {
  // The later OnCreate() finds the slots filled and returns, so the clone made below survives.
  if (m_Slots.empty() && !IsCreated()) OnCreate();  // read before creation: resolve the data names now
  if (slot >= m_Slots.size() || !m_Slots[slot]) {
    Log::Warning("Renderer on '" + GetObject().Path() + "': no material slot " + std::to_string(slot));
    if (!m_Scratch) m_Scratch = std::make_shared<Material>("Lit", "Scratch");
    return *m_Scratch;
  }
  if (!m_Own[slot]) {
    m_Slots[slot] = m_Slots[slot]->Clone();
    m_Own[slot] = true;
  }
  return *m_Slots[slot];
}

MaterialPtr Renderer::DefaultMaterial() { return RenderSettings::Of(GetWorld()).Models().GetMaterial("Lit"); }

void Renderer::OnCreate() {
  if (!m_Slots.empty()) return;
  ModelLibrary& lib = RenderSettings::Of(GetWorld()).Models();
  if (m_Materials.empty()) {
    SetSharedMaterial(0, DefaultMaterial());
    return;
  }
  // A null record still takes its slot, so indexes match the data.
  for (std::size_t i = 0; i < m_Materials.size(); ++i)
    SetSharedMaterial(i, m_Materials[i] ? lib.GetMaterial(*m_Materials[i]) : DefaultMaterial());
}

}  // namespace eng
