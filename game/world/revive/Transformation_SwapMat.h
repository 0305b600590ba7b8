#pragma once
#include <vector>

#include "game/world/revive/Transformation.h"

namespace eng {
class MaterialData;
class Renderer;
}  // namespace eng

namespace game {

// Replaces material slots of renderers: slot j takes m_NewMats[j] wherever that entry is set.
class Transformation_SwapMat : public Transformation {
 public:
  std::vector<eng::Ref<eng::Renderer>> m_Renderers;
  std::vector<const eng::MaterialData*> m_OldMats;  // kept for the designers; not used
  std::vector<const eng::MaterialData*> m_NewMats;

  static void BindFields(eng::Fields<Transformation_SwapMat>& f);
  void Play(bool _Immediate) override;
};

}  // namespace game
