/*
 * Runs a planet's mission list one step at a time and keeps its tally of revived workers. Entering
 * the GAME phase looks for the first unreached step, subscribes to it and lets it begin; when that
 * step ends it is marked reached and the search runs again. WAITING_TO_LAUNCH closes the steps
 * still open and sets farewell figures round the spaceship. Bubble spots and progress steps are
 * registered from outside and only read back on request.
 */
#include "game/world/level/Level.h"

#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/data/Template.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/framework/DVR.h"
#include "game/framework/FSMManager.h"
#include "game/missions/GoalStep.h"
#include "game/missions/MissionEvents.h"
#include "game/missions/ui/GoalView.h"
#include "game/missions/ui/ProgressionView.h"
#include "game/save/SaveManager.h"
#include "game/world/bubbles/IRevivedBubble.h"
#include "game/world/level/ILevelWorker.h"

namespace game {

ENG_COMPONENT(Level);

void Level::BindFields(eng::Fields<Level>& f) {
  f("m_PlayerSpot", &Level::m_PlayerSpot);
  f("m_SpaceshipTr", &Level::m_SpaceshipTr);
  f("m_SkipStartTransition", &Level::m_SkipStartTransition);
  f("m_LevelCurrencies", &Level::m_LevelCurrencies);
  f("m_GoalSteps", &Level::m_GoalSteps);
  f("m_HasSmallBubbleTuto", &Level::m_HasSmallBubbleTuto);
  f("m_SmallBubbleTuto", &Level::m_SmallBubbleTuto);
  f("m_WorkerEnding", &Level::m_WorkerEnding);
  f("m_WorkerEndingAngle", &Level::m_WorkerEndingAngle);
  f("m_WorkerEndingDistance", &Level::m_WorkerEndingDistance);
}

void Level::OnCreate() {
  m_LevelWorkers.clear();
  m_LevelHUBWorkers.clear();
  for (ILevelWorker* worker : GetObject().GetComponentsInChildren<ILevelWorker>(false)) {
    (worker->IsHUBWorker() ? m_LevelHUBWorkers : m_LevelWorkers).emplace_back(worker);
    worker->GetReviveNotification().Connect(*this, [this](bool _Revive, bool _Immediate) { OnWorkerRevived(_Revive, _Immediate); });
  }
  if (ProgressionView* bar = ProgressionView::Instance(); bar && GetWorkerCount() > 0) {
    bar->EnableWorkerCounter(true);
    bar->SetWorkerCount(0, GetWorkerCount());
  }
  m_PhaseConnection = FSMManager::onGamePhaseChanged.Connect(*this, [this](GamePhase o, GamePhase n) { OnGamePhaseChanged(o, n); });
}

void Level::OnGamePhaseChanged(GamePhase, GamePhase _NewPhase) {
  if (_NewPhase == GamePhase::GAME) {
    CheckGoals();
  } else if (_NewPhase == GamePhase::WAITING_TO_LAUNCH) {
    LeaveUnreachedGoals();
    CreateWorkersEnding();
    if (GoalView* panel = GoalView::Instance(); panel && panel->IsVisible()) panel->Hide();
  }
}

// ---------------------------------------------------------------------------------------------
// Missions

const std::vector<eng::Ref<GoalStep>>& Level::GetGoalSteps() const {
  // The tutorial list needs both flags. Index lookup, mission start and the closing pass all read
  // the list through here, so their indices agree; CountGoalSteps repeats the same choice on
  // template data and has to change together with it.
  return m_HasSmallBubbleTuto && DVR::NEW_TUTO_V31 ? m_SmallBubbleTuto : m_GoalSteps;
}

int Level::GetGoalIndex(const GoalStep* _Step) const {
  if (!_Step) return -1;
  const std::vector<eng::Ref<GoalStep>>& steps = GetGoalSteps();
  for (std::size_t i = 0; i < steps.size(); ++i)
    if (steps[i].Get() == _Step) return static_cast<int>(i);
  return -1;
}

namespace {
// The Level component's entry of a template, looked for along its chain of bases.
const eng::Json* FindLevelFields(const eng::Template* _Template, const char* _Field) {
  // The search goes from the most derived template to its bases, so the nearest value wins; a
  // Level entry without the field lets the search continue in the base.
  for (const eng::Template* t = _Template; t; t = t->Base()) {
    const eng::Json& root = t->Root();
    auto components = root.find("components");
    if (components == root.end() || !components->is_array()) continue;
    for (const eng::Json& component : *components) {
      if (!component.is_object() || component.value("type", "") != "Level") continue;
      auto field = component.find(_Field);
      if (field != component.end()) return &*field;
    }
  }
  return nullptr;
}
}  // namespace

// Counts the missions from template data alone, without a Level instance. Empty entries count too,
// although StartNextGoal skips them; a missing or non-array list gives 0.
int Level::CountGoalSteps(const eng::Template& _LevelTemplate) {
  const eng::Json* hasSmall = FindLevelFields(&_LevelTemplate, "m_HasSmallBubbleTuto");
  const bool small = hasSmall && hasSmall->is_boolean() && hasSmall->get<bool>() && DVR::NEW_TUTO_V31;
  const eng::Json* list = FindLevelFields(&_LevelTemplate, small ? "m_SmallBubbleTuto" : "m_GoalSteps");
  return list && list->is_array() ? static_cast<int>(list->size()) : 0;
}

void Level::CheckGoals() {
  // A mission that ends as soon as it starts comes back here from inside StartNextGoal: note it and
  // take the next one in this loop, so a long run of finished missions never deepens the stack.
  if (m_IsCheckingGoals) {
    m_CheckGoalsAgain = true;
    return;
  }
  m_IsCheckingGoals = true;
  do {
    // Cleared before the call, so that a request raised inside StartNextGoal is still set when the
    // loop tests it.
    m_CheckGoalsAgain = false;
    StartNextGoal();
  } while (m_CheckGoalsAgain);
  m_IsCheckingGoals = false;
}

void Level::StartNextGoal() {
  const std::vector<eng::Ref<GoalStep>> steps = GetGoalSteps();
  GoalStep* next = nullptr;
  // List order decides: with step 0 reached, entry 1 empty and step 2 unreached, entry 1 is logged
  // and step 2 is chosen.
  for (std::size_t i = 0; i < steps.size() && !next; ++i) {
    GoalStep* step = steps[i].Get();
    if (!step) {
      eng::Log::Error("Level " + GetObject().Path() + ": mission " + std::to_string(i) + " of the list is no goal step; it is skipped");
      continue;
    }
    if (!step->IsReached()) next = step;
  }
  // The previous step's handlers go first, even when no step is left, so a finished step can no
  // longer drive the level.
  m_StepStartedConnection.Disconnect();
  m_StepEndedConnection.Disconnect();
  m_StepTransitionConnection.Disconnect();
  m_GoalStep.Reset(next);
  if (!next) return;  // the planet's mission track is finished
  m_StepStartedConnection = next->onStepStarted.Connect(*this, [this](GoalStep& s) { OnGoalStepStarted(s); });
  m_StepEndedConnection = next->onStepEnded.Connect(*this, [this](GoalStep& s) { OnGoalStepEnded(s); });
  m_StepTransitionConnection =
      next->onStepTransition.Connect(*this, [this](GoalStep&, bool _Transitioning) { OnGoalTransition(_Transitioning); });
  // Must come last: the step may start or even end inside this call, and the handlers and
  // m_GoalStep have to be in place by then.
  next->CheckBegin();
}

void Level::OnGoalStepStarted(GoalStep& _Step) {
  // The index counts from 0, the panel from 1, and the event adds the level's start index: index 2
  // with a start index of 5 shows mission 3 and reports 7.
  m_CurrentGoalIndex = GetGoalIndex(&_Step);
  m_StepStartedConnection.Disconnect();
  if (GoalView* panel = GoalView::Instance()) panel->SetMissionNb(m_CurrentGoalIndex + 1);
  MissionEvents::SendStartMissionEvent(m_GoalStepStartIndex + m_CurrentGoalIndex);
}

void Level::OnGoalStepEnded(GoalStep& _Step) {
  // An end raised by a step that is no longer the current one is ignored.
  if (m_GoalStep.Get() != &_Step) return;
  m_StepEndedConnection.Disconnect();
  // Marking comes before CheckGoals, which would otherwise find this same step unreached and pick
  // it again.
  ReachGoal(_Step);
  MissionEvents::SendEndMissionEvent();
  CheckGoals();
}

void Level::ReachGoal(GoalStep& _Step) {
  _Step.MarkReached();
  // While the planet is ending the save store drops the mark: that file already belongs to the
  // next planet, whose missions may carry the same names.
  if (SaveManager* save = SaveManager::Instance()) save->ReachGoal(_Step.GetObject().Name());
}

// Closes what is left of the list when the planet is left. It calls ReachGoal directly, not
// through OnGoalStepEnded, so it does not itself look for a next mission.
void Level::LeaveUnreachedGoals() {
  const std::vector<eng::Ref<GoalStep>> steps = GetGoalSteps();
  for (std::size_t i = 0; i < steps.size(); ++i) {
    GoalStep* step = steps[i].Get();
    if (!step || step->IsReached()) continue;
    // A step that neither started nor became current gets its start event first, numbered as in
    // OnGoalStepStarted, so that the end event below has a start to pair with.
    if (!step->IsStarted() && step != m_GoalStep.Get())
      MissionEvents::SendStartMissionEvent(m_GoalStepStartIndex + static_cast<int>(i));
    MissionEvents::SendEndMissionEvent();
    ReachGoal(*step);
  }
}

// ---------------------------------------------------------------------------------------------
// Workers

void Level::OnWorkerRevived(bool, bool) {
  ++m_WorkerSavedCount;
  if (ProgressionView* bar = ProgressionView::Instance()) {
    bar->PlayWorkerPulse(glm::vec4(0.3f, 0.9f, 0.35f, 1));
    bar->SetWorkerCount(m_WorkerSavedCount, GetWorkerCount());
  }
}

// Angle in degrees of one figure in the fan: 4 workers with a step of 20 stand at -40, -20, 0 and
// 20.
float Level::WorkerEndingAngle(int _Index, int _Count, float _AngleStep) {
  return -0.5f * _AngleStep * static_cast<float>(_Count) + _AngleStep * static_cast<float>(_Index);
}

void Level::CreateWorkersEnding() {
  const eng::Object* ship = m_SpaceshipTr.Get();
  // The distance must be positive: at 0 a figure would stand on the ship's centre, and normalising
  // the zero vector towards it gives no valid direction.
  if (!ship || !m_WorkerEnding || m_WorkerEndingDistance <= 0) return;
  std::vector<ILevelWorker*> workers;
  // Rescued workers come before HUB workers, and this order sets each figure's place in the fan.
  // Workers that no longer exist are left out.
  for (const auto* list : {&m_LevelWorkers, &m_LevelHUBWorkers})
    for (const eng::Ref<ILevelWorker>& ref : *list)
      if (ILevelWorker* worker = ref.Get()) workers.push_back(worker);
  const int count = GetWorkerCount();
  const glm::vec3 centre = ship->GetTransform().Position();
  for (int i = 0; i < static_cast<int>(workers.size()); ++i) {
    const float angle = glm::radians(WorkerEndingAngle(i, count, m_WorkerEndingAngle));
    // Angle 0 points along -z from the ship and 90 degrees along -x; only the heading turns, so
    // figures stay at the ship's height.
    const glm::vec3 back = glm::angleAxis(angle, glm::vec3(0, 1, 0)) * glm::vec3(0, 0, -1);
    const glm::vec3 position = centre + back * m_WorkerEndingDistance;
    eng::Object* figure = GetWorld().Instantiate(*m_WorkerEnding, position, glm::quat(1, 0, 0, 0), &GetObject());
    if (!figure) continue;
    figure->GetTransform().SetPosition(position);
    figure->GetTransform().SetForward(glm::normalize(centre - position));
    if (IWorkerEnding* ending = figure->GetComponentInChildren<IWorkerEnding>(true))
      ending->Init(centre, workers[static_cast<std::size_t>(i)]->GetWorkerCurrency());
  }
}

void Level::RegisterBubbleSpot(IRevivedBubble& _Bubble) { m_BubbleSpots.emplace_back(&_Bubble); }

// Compares full 3D distances, height included; on a tie the spot registered first wins. With no
// inflated bubble the result is the world origin, which callers cannot tell from a real spot
// there.
glm::vec3 Level::GetNeareastRevivedBubblePosition(const glm::vec3& _Origin) const {
  glm::vec3 best(0);
  float bestDistance = std::numeric_limits<float>::infinity();
  for (const eng::Ref<IRevivedBubble>& ref : m_BubbleSpots) {
    const IRevivedBubble* bubble = ref.Get();
    // Inflation is tested at each query, so spots can register before they hold air.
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
  // Without a player spot, the level object's own position serves.
  return GetObject().GetTransform().Position();
}

void Level::OnGoalTransition(bool _IsTransitioning) {
  // The flag changes before the signal goes out, so listeners already see the transition as over.
  m_IsDoingTransition = _IsTransitioning;
  if (!_IsTransitioning) onTransitionFinished.Emit();
}

// Contributions add up over all callers: 2 of 5 and then 1 of 3 make 3 of 8, a progression of
// 0.375. Registering the same source twice counts it twice.
void Level::RegisterSteps(int _CurrentStep, int _StepCount) {
  m_StepCount += _CurrentStep;
  m_TotalStepCount += _StepCount;
}

float Level::GetProgression() const {
  // Before anything is registered the total is 0, and this avoids dividing by it.
  if (m_TotalStepCount <= 0) return 0.f;
  return static_cast<float>(m_StepCount) / static_cast<float>(m_TotalStepCount);
}

}  // namespace game
