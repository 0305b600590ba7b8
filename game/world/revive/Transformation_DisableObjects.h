#pragma once
#include <vector>

#include "game/world/revive/Transformation.h"

namespace game {

// Deactivates objects (rubble, dead props); the same when animated.
class Transformation_DisableObjects : public Transformation {
 public:
  std::vector<eng::Ref<eng::Object>> m_Objects;

  static void BindFields(eng::Fields<Transformation_DisableObjects>& f);
  void Play(bool _Immediate) override;
};

}  // namespace game
