/*
 * Tints worker parts with the colours of a currency kind and eases a transform's heading towards a
 * direction. It keeps no state, so callers pass the frame time and call the turn every frame.
 */
#include "game/world/workers/WorkerLook.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/economy/currency/CurrencyData.h"

namespace game {

namespace {
void Paint(const WorkerLook::Renderers& _Parts, const glm::vec4& _Colour, const glm::vec4& _Glow) {
  for (const eng::Ref<eng::Renderer>& ref : _Parts)
    if (eng::Renderer* renderer = ref.Get()) {
      renderer->OwnMaterial(0).SetColor(_Colour);
      renderer->OwnMaterial(0).SetColor("_EmissionColor", _Glow);
    }
}
}  // namespace

void WorkerLook::Colour(const Renderers& _Suit, const Renderers& _Top, const CurrencyData& _Kind) {
  Paint(_Suit, _Kind.m_WorkerSuitColor, _Kind.m_WorkerEmissiveColor);
  Paint(_Top, _Kind.m_WorkerTopColor, _Kind.m_WorkerEmissiveColor);
}

void WorkerLook::TurnTowards(eng::Transform& _Transform, const glm::vec3& _Dir, float _DeltaTime) {
  const glm::vec3 dir(_Dir.x, 0, _Dir.z);
  // Dropping the height can leave almost nothing, as with a vertical direction, and normalising
  // that would divide by about zero.
  if (glm::dot(dir, dir) < 1e-8f) return;
  const glm::quat target = glm::quatLookAtLH(glm::normalize(dir), glm::vec3(0, 1, 0));
  // A frame of 0.02 s covers a fifth of the remaining turn; from 0.1 s on the clamp ends it
  // exactly at the target.
  const float t = std::clamp(_DeltaTime * 10, 0.f, 1.f);
  _Transform.SetRotation(glm::slerp(_Transform.Rotation(), target, t));
}

}  // namespace game
