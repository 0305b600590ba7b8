/*
 * Shows a message to a player who enters a zone tied to missions still ahead. OnBegin turns the
 * listed steps into track indices, and NeedToDisplayMessage drops the passed ones on entry before
 * deciding. When no index is left, the object deactivates itself.
 */
#include "game/missions/GoalDependency.h"

#include <algorithm>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/data/Fields.h"
#include "game/framework/DVR.h"
#include "game/missions/GoalStep.h"
#include "game/player/Player.h"
#include "game/world/level/Level.h"
#include "game/world/revive/Revivable.h"

namespace game {

ENG_COMPONENT(GoalDependency);

void GoalDependency::BindFields(eng::Fields<GoalDependency>& f) {
  f("m_GoalSteps", &GoalDependency::m_GoalSteps);
  f("m_LinkedElement", &GoalDependency::m_LinkedElement);
  f("m_IsAstronauts", &GoalDependency::m_IsAstronauts);
}

// Taken at the first frame, once the level has started its current mission.
void GoalDependency::OnBegin() {
  const Level* level = Level::Instance();
  const int current = level ? level->GetCurrentGoalIndex() : -1;
  m_GoalIndex.clear();
  for (const eng::Ref<GoalStep>& ref : m_GoalSteps) {
    const int index = level ? level->GetGoalIndex(ref.Get()) : -1;
    // Only missions after the current one are kept: with steps 2, 3 and 5 and current 3, just 5
    // stays. Without a level both numbers are -1, so nothing is kept and the zone switches off.
    if (index > current) m_GoalIndex.push_back(index);
  }
  if (const Revivable* linked = m_LinkedElement.Get()) GetTransform().SetPosition(linked->GetTransform().Position());
  if (m_GoalIndex.empty()) GetObject().SetActive(false);
}

bool GoalDependency::IsActive() const { return GetObject().ActiveInHierarchy(); }

bool GoalDependency::NeedToDisplayMessage() {
  const Revivable* linked = m_LinkedElement.Get();
  if (m_IsAstronauts && linked && linked->IsRevived()) return false;
  // With linear progression off, only astronaut zones go on to the mission check.
  if (!DVR::LINEAR_PROGRESSION_ON_OFF && !m_IsAstronauts) return false;
  const Level* level = Level::Instance();
  const int current = level ? level->GetCurrentGoalIndex() : -1;
  // Pruning comes first, so the checks below see only the current mission and later ones.
  DisableObj(current);
  // While one of its own missions is current, the zone stays silent.
  if (std::find(m_GoalIndex.begin(), m_GoalIndex.end(), current) != m_GoalIndex.end()) return false;
  return !m_GoalIndex.empty();
}

void GoalDependency::DisableObj(int _CurrentGoal) {
  std::erase_if(m_GoalIndex, [_CurrentGoal](int index) { return index < _CurrentGoal; });
  if (m_GoalIndex.empty()) GetObject().SetActive(false);
}

int GoalDependency::GetGoalRequired() const {
  const Level* level = Level::Instance();
  const int current = level ? level->GetCurrentGoalIndex() : -1;
  // Searches in the order the steps were listed: with indices 4 and 7 and current 5 the answer is
  // 7. If none is ahead it falls back to the first index, or to 0 for an empty list.
  for (int index : m_GoalIndex)
    if (index > current) return index;
  return m_GoalIndex.empty() ? 0 : m_GoalIndex.front();
}

void GoalDependency::OnEnter() {
  if (!NeedToDisplayMessage()) return;
  std::string text = c_Message;
  // Indices start at 0 and the text counts from 1, so index 4 reads "Reach Mission 5".
  text.replace(text.find("{0}"), 3, std::to_string(GetGoalRequired() + 1));
  if (Player* player = Player::Instance()) player->PlayGoalNotReachedFX(text);
}

}  // namespace game
