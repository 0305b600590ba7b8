#pragma once
#include <string>
#include <vector>

#include "game/world/revive/Transformation.h"

namespace eng {
class Animator;
}

namespace game {

// Starts an animation state: animated from its start, or, immediate, frozen on its last frame.
class Transformation_PlayAnimState : public Transformation {
 public:
  std::vector<eng::Ref<eng::Animator>> m_Animators;
  std::string m_StateName;

  static void BindFields(eng::Fields<Transformation_PlayAnimState>& f);
  void Play(bool _Immediate) override;

  // The shared rule: immediate starts at the end with speed 0, animated at the start with speed 1.
  static void PlayState(eng::Animator& _Animator, const std::string& _StateName, bool _Immediate);
};

}  // namespace game
