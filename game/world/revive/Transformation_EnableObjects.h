#pragma once
#include <vector>

#include "game/world/revive/Transformation.h"

namespace game {

// Activates objects (lights, machines, a living version of a prop); the same when animated.
class Transformation_EnableObjects : public Transformation {
 public:
  std::vector<eng::Ref<eng::Object>> m_NewObjects;

  static void BindFields(eng::Fields<Transformation_EnableObjects>& f);
  void Play(bool _Immediate) override;
};

}  // namespace game
