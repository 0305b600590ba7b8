#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"

namespace eng {
class Renderer;
class Transform;
}  // namespace eng

namespace game {

class CurrencyData;

// What every worker figure shares in how it looks and turns: the suit and top colours of the kind
// it harvests, and the smooth turn towards where it goes.
class WorkerLook {
 public:
  using Renderers = std::vector<eng::Ref<eng::Renderer>>;

  // The suit parts wear the kind's suit colour, the top parts its top colour, both its glow.
  static void Colour(const Renderers& _Suit, const Renderers& _Top, const CurrencyData& _Kind);
  // One frame of turning towards the horizontal direction `_Dir` (nothing for a zero direction).
  static void TurnTowards(eng::Transform& _Transform, const glm::vec3& _Dir, float _DeltaTime);
};

}  // namespace game
