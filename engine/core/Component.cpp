/*
 * Connects a component to the world of its object and manages the routines it hosts. Time, random
 * numbers and the scheduler are all reached through m_Object, so these calls need a component that
 * is attached to an object. m_Routines can hold states that have already finished, so code that
 * walks it tests Alive() first.
 */
#include "engine/core/Component.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/routine/Routine.h"
#include "engine/routine/Scheduler.h"

namespace eng {

Component::~Component() {
  // The world stops routines before teardown; this covers components freed any other way.
  for (auto& state : m_Routines)
    if (state->Alive() && state->scheduler) state->scheduler->Stop(*state);
}

Time& Component::GetTime() const { return GetWorld().GetTime(); }
Random& Component::GetRandom() const { return GetWorld().GetRandom(); }

void Component::SetEnabled(bool enabled) {
  if (m_Enabled == enabled) return;
  m_Enabled = enabled;
  GetWorld().OnComponentEnabledChanged(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!m_Object->ActiveInHierarchy()) {
    Log::Error("cannot start a routine on '" + m_Object->Path() + "': the object is inactive");
    return {};
  }
  // Finished states are swept out only when more than 8 entries have gathered, so most starts skip
  // the scan.
  if (m_Routines.size() > 8)
    std::erase_if(m_Routines, [](const std::shared_ptr<RoutineState>& s) { return !s->Alive(); });
  return GetWorld().GetScheduler().Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineHandle& handle) {
  auto state = handle.State();
  if (state && state->host == this && state->Alive()) state->scheduler->Stop(*state);
}

void Component::StopAllRoutines() {
  // The list is moved out first, so the loop stays valid even if stopping a routine touches
  // m_Routines.
  auto routines = std::move(m_Routines);
  m_Routines.clear();
  for (auto& state : routines)
    if (state->Alive()) state->scheduler->Stop(*state);
}

std::size_t Component::RunningRoutineCount() const {
  return static_cast<std::size_t>(
      std::count_if(m_Routines.begin(), m_Routines.end(), [](const std::shared_ptr<RoutineState>& s) { return s->Alive(); }));
}

}  // namespace eng
