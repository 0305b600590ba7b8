#pragma once
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "game/framework/SingletonMB.h"

namespace eng {
class Object;
class Template;
template <class C>
class Fields;
}  // namespace eng

namespace game {

class CurrencyData;
class IRevivedBubble;

// The planet being played: one per level template, created at the origin when the planet loads.
// It says where the player and the camera start, which currency kinds the planet offers, whether
// play starts without the opening camera move, and which bubble spots exist (the player respawns
// at the nearest revived one). It also keeps the bubble-step progression ratio.
//
// The mission track (goal steps, their conditions, the worker farewell ring) is added with the
// goal-step framework; until then a level holds no missions.
class Level : public SingletonMB<Level> {
 public:
  eng::Ref<eng::Object> m_PlayerSpot;
  eng::Ref<eng::Object> m_SpaceshipTr;
  bool m_SkipStartTransition = false;
  std::vector<const CurrencyData*> m_LevelCurrencies;
  bool m_HasSmallBubbleTuto = false;
  const eng::Template* m_WorkerEnding = nullptr;
  float m_WorkerEndingAngle = 15;
  float m_WorkerEndingDistance = 25;

  // Raised when a mission's camera move ends.
  eng::Signal<> onTransitionFinished;

  static void BindFields(eng::Fields<Level>& f);

  void Init(int _GoalStepStartIndex) { m_GoalStepStartIndex = _GoalStepStartIndex; }
  int GetGoalStepStartIndex() const { return m_GoalStepStartIndex; }
  // The number of missions of the active list.
  int GetGoalStepCount() const { return 0; }
  // Rescued workers and HUB workers of the planet.
  int GetWorkerCount() const { return 0; }

  void RegisterBubbleSpot(IRevivedBubble& _Bubble);
  // The position of the inflated bubble nearest to `_Origin` (the player respawns there), or the
  // zero vector when none is inflated yet.
  glm::vec3 GetNeareastRevivedBubblePosition(const glm::vec3& _Origin) const;
  // The start spot's world position, or the level's own when the template names none.
  glm::vec3 GetPlayerSpotPosition() const;

  bool HasPendingTransition() const { return m_IsDoingTransition; }
  void OnGoalTransition(bool _IsTransitioning);

  void RegisterSteps(int _CurrentStep, int _StepCount);
  void UnlockStep() { ++m_StepCount; }
  // Finished bubble steps over all bubble steps of the planet; 0 while there are none.
  float GetProgression() const;

 private:
  std::vector<eng::Ref<IRevivedBubble>> m_BubbleSpots;
  int m_GoalStepStartIndex = 0;
  int m_StepCount = 0;
  int m_TotalStepCount = 0;
  bool m_IsDoingTransition = false;
};

}  // namespace game
