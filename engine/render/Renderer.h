#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace eng {

template <class C>
class Fields;
class MaterialData;

// Base of everything drawn with materials. Holds the material slots: shared materials by default,
// and a renderer's own instance of a slot, made on first access to OwnMaterial() and returned from
// then on (it also takes the slot's place in SharedMaterials(), as the renderer now draws with it).
// Designer field m_Materials lists material records, one per slot; slots set in code win.
class Renderer : public Component {
 public:
  std::size_t MaterialCount() const { return m_Slots.size(); }
  const std::vector<MaterialPtr>& SharedMaterials() const { return m_Slots; }
  MaterialPtr SharedMaterial(std::size_t slot = 0) const;
  // Replaces the slot's material (and drops an own instance there); grows the slot list if needed.
  void SetSharedMaterial(std::size_t slot, MaterialPtr material);
  void SetSharedMaterials(std::vector<MaterialPtr> materials);
  // The renderer's own instance of the slot. Out of range: a warning and a scratch material that is
  // never drawn, so the caller cannot crash.
  Material& OwnMaterial(std::size_t slot = 0);
  bool HasOwnMaterial(std::size_t slot) const { return slot < m_Own.size() && m_Own[slot]; }

  bool IsVisible() const { return IsActiveAndEnabled(); }

  // Derived renderers call this from their own BindFields.
  template <class C>
  static void BindFields(Fields<C>& f) {
    f("m_Materials", &Renderer::m_Materials);
    f("m_CastShadows", &Renderer::m_CastShadows);
    f("m_ReceiveShadows", &Renderer::m_ReceiveShadows);
  }

  std::vector<const MaterialData*> m_Materials;
  bool m_CastShadows = true;
  bool m_ReceiveShadows = true;

 protected:
  void OnCreate() override;
  // The material used when neither code nor data gave one.
  virtual MaterialPtr DefaultMaterial();

 private:
  std::vector<MaterialPtr> m_Slots;
  std::vector<bool> m_Own;
  MaterialPtr m_Scratch;
};

}  // namespace eng
