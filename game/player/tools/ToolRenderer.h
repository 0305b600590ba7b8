#pragma once
#include <string>

#include "engine/core/Ref.h"

namespace eng {
class MaterialData;
class Renderer;
template <class C>
class Fields;
}  // namespace eng

namespace game {

// One part of a tool that turns golden: which renderer, which of its material slots, and the two
// materials that slot switches between.
struct ToolRenderer {
  eng::Ref<eng::Renderer> m_Renderer;
  int m_MatIndex = 0;
  const eng::MaterialData* m_NormalMat = nullptr;
  const eng::MaterialData* m_GoldenMat = nullptr;

  static void BindFields(eng::Fields<ToolRenderer>& f);

  // Puts the golden or the normal material into the slot; false (with a warning naming the tool)
  // when the renderer, the material or the slot is missing.
  bool Apply(bool _IsGolden, const std::string& _ToolPath) const;
};

}  // namespace game
