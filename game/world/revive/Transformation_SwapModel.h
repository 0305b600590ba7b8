#pragma once
#include <string>
#include <vector>

#include "game/world/revive/Transformation.h"

namespace eng {
class Animator;
}

namespace game {

// Swaps a model for another (a wreck for the repaired building) and starts the new one's state;
// the old model stays visible only with m_KeepOld.
class Transformation_SwapModel : public Transformation {
 public:
  eng::Ref<eng::Object> m_OldModel;
  eng::Ref<eng::Object> m_NewModel;
  std::vector<eng::Ref<eng::Animator>> m_NewModelAnims;
  std::string m_NewModelStateName;
  bool m_KeepOld = false;

  static void BindFields(eng::Fields<Transformation_SwapModel>& f);
  void Play(bool _Immediate) override;

 protected:
  // Hides the new model until played.
  void OnCreate() override;
};

}  // namespace game
