#include "game/world/level/Level.h"

#include <limits>

#include <glm/geometric.hpp>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/data/Fields.h"
#include "game/world/bubbles/IRevivedBubble.h"
#include "game/economy/currency/CurrencyData.h"

namespace game {

ENG_COMPONENT(Level);

void Level::BindFields(eng::Fields<Level>& f) {
  f("m_PlayerSpot", &Level::m_PlayerSpot);
  f("m_SpaceshipTr", &Level::m_SpaceshipTr);
  f("m_SkipStartTransition", &Level::m_SkipStartTransition);
  f("m_LevelCurrencies", &Level::m_LevelCurrencies);
  f("m_HasSmallBubbleTuto", &Level::m_HasSmallBubbleTuto);
  f("m_WorkerEnding", &Level::m_WorkerEnding);
  f("m_WorkerEndingAngle", &Level::m_WorkerEndingAngle);
  f("m_WorkerEndingDistance", &Level::m_WorkerEndingDistance);
}

void Level::RegisterBubbleSpot(IRevivedBubble& _Bubble) { m_BubbleSpots.emplace_back(&_Bubble); }

glm::vec3 Level::GetNeareastRevivedBubblePosition(const glm::vec3& _Origin) const {
  glm::vec3 best(0);
  float bestDistance = std::numeric_limits<float>::infinity();
  for (const eng::Ref<IRevivedBubble>& ref : m_BubbleSpots) {
    const IRevivedBubble* bubble = ref.Get();
    if (!bubble || !bubble->IsInflated()) continue;
    const glm::vec3 position = bubble->GetBubblePosition();
    const float distance = glm::distance(position, _Origin);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = position;
    }
  }
  return best;
}

glm::vec3 Level::GetPlayerSpotPosition() const {
  if (const eng::Object* spot = m_PlayerSpot.Get()) return spot->GetTransform().Position();
  return GetObject().GetTransform().Position();
}

void Level::OnGoalTransition(bool _IsTransitioning) {
  m_IsDoingTransition = _IsTransitioning;
  if (!_IsTransitioning) onTransitionFinished.Emit();
}

void Level::RegisterSteps(int _CurrentStep, int _StepCount) {
  m_StepCount += _CurrentStep;
  m_TotalStepCount += _StepCount;
}

float Level::GetProgression() const {
  if (m_TotalStepCount <= 0) return 0.f;
  return static_cast<float>(m_StepCount) / static_cast<float>(m_TotalStepCount);
}

}  // namespace game
