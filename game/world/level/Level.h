#pragma once
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "game/framework/GamePhase.h"
#include "game/framework/SingletonMB.h"

namespace eng {
class Object;
class Template;
template <class C>
class Fields;
}  // namespace eng

namespace game {

class CurrencyData;
class GoalStep;
class ILevelWorker;
class IRevivedBubble;

// The planet being played: one per level template, created at the origin when the planet loads.
// It says where the player and the camera start, which currency kinds the planet offers, whether
// play starts without the opening camera move, and which bubble spots exist (the player respawns
// at the nearest revived one). It also keeps the bubble-step progression ratio.
//
// It runs the planet's missions strictly one after the other in list order, skipping those the
// save already marks reached, so a reloaded game resumes at the first unreached one. The active
// list is the small-bubble tutorial list when the level has one and the remote switch asks for it,
// else m_GoalSteps; the switch is read at every use. A run of missions that end as soon as they
// start is walked in a loop, never by recursion. The level also counts the planet's workers for
// the worker goal and places the farewell figures round the spaceship when the planet is left.
class Level : public SingletonMB<Level> {
 public:
  eng::Ref<eng::Object> m_PlayerSpot;
  eng::Ref<eng::Object> m_SpaceshipTr;
  bool m_SkipStartTransition = false;
  std::vector<const CurrencyData*> m_LevelCurrencies;
  std::vector<eng::Ref<GoalStep>> m_GoalSteps;
  bool m_HasSmallBubbleTuto = false;
  std::vector<eng::Ref<GoalStep>> m_SmallBubbleTuto;
  const eng::Template* m_WorkerEnding = nullptr;
  float m_WorkerEndingAngle = 15;
  float m_WorkerEndingDistance = 25;

  // Raised when a mission's camera move ends.
  eng::Signal<> onTransitionFinished;

  static void BindFields(eng::Fields<Level>& f);

  void Init(int _GoalStepStartIndex) { m_GoalStepStartIndex = _GoalStepStartIndex; }
  int GetGoalStepStartIndex() const { return m_GoalStepStartIndex; }

  // Missions. The active list, its length, a step's index in it (-1 if absent).
  const std::vector<eng::Ref<GoalStep>>& GetGoalSteps() const;
  int GetGoalStepCount() const { return static_cast<int>(GetGoalSteps().size()); }
  int GetGoalIndex(const GoalStep* _Step) const;
  // The running mission (none once the track is finished) and its index in the active list.
  GoalStep* GetCurrentGoal() const { return m_GoalStep.Get(); }
  int GetCurrentGoalIndex() const { return m_CurrentGoalIndex; }
  // How many missions a level template holds under the current remote value, read from its data
  // without building it (the global mission numbering of later planets adds these up).
  static int CountGoalSteps(const eng::Template& _LevelTemplate);
  // Selects and starts the first unreached mission of the active list.
  void CheckGoals();
  void OnGoalStepStarted(GoalStep& _Step);
  void OnGoalStepEnded(GoalStep& _Step);

  // Workers: every revive adds one to the saved count and pulses the top bar's counter.
  void OnWorkerRevived(bool _Revive, bool _Immediate);
  bool IsWorkerGoalValidated() const { return m_WorkerSavedCount == GetWorkerCount(); }
  // Rescued workers and HUB workers of the planet.
  int GetWorkerCount() const { return static_cast<int>(m_LevelWorkers.size() + m_LevelHUBWorkers.size()); }
  int GetWorkerSavedCount() const { return m_WorkerSavedCount; }
  // The farewell ring: one figure per worker, facing the spaceship.
  void CreateWorkersEnding();
  // The angle in degrees of farewell figure `_Index` of `_Count`.
  static float WorkerEndingAngle(int _Index, int _Count, float _AngleStep);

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

 protected:
  void OnCreate() override;

 private:
  void OnGamePhaseChanged(GamePhase _OldPhase, GamePhase _NewPhase);
  void StartNextGoal();
  void LeaveUnreachedGoals();
  void ReachGoal(GoalStep& _Step);

  std::vector<eng::Ref<IRevivedBubble>> m_BubbleSpots;
  std::vector<eng::Ref<ILevelWorker>> m_LevelWorkers;
  std::vector<eng::Ref<ILevelWorker>> m_LevelHUBWorkers;
  int m_WorkerSavedCount = 0;
  eng::Ref<GoalStep> m_GoalStep;
  int m_CurrentGoalIndex = -1;
  bool m_IsCheckingGoals = false;
  bool m_CheckGoalsAgain = false;
  eng::ScopedConnection m_StepStartedConnection;
  eng::ScopedConnection m_StepEndedConnection;
  eng::ScopedConnection m_StepTransitionConnection;
  eng::ScopedConnection m_PhaseConnection;
  int m_GoalStepStartIndex = 0;
  int m_StepCount = 0;
  int m_TotalStepCount = 0;
  bool m_IsDoingTransition = false;
};

}  // namespace game
