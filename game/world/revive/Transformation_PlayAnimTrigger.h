#pragma once
#include <string>
#include <vector>

#include "game/world/revive/Transformation.h"

namespace eng {
class Animator;
}

namespace game {

// Fires an animation trigger: the transition trigger when animated, the end trigger (straight to
// the final state) when immediate.
class Transformation_PlayAnimTrigger : public Transformation {
 public:
  std::vector<eng::Ref<eng::Animator>> m_Animators;
  std::string m_TransitionTrigger;
  std::string m_EndTrigger;

  static void BindFields(eng::Fields<Transformation_PlayAnimTrigger>& f);
  void Play(bool _Immediate) override;
};

}  // namespace game
