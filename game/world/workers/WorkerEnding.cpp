/*
 * Walks a figure in a straight line to a target point, stops it at a set distance and switches it
 * to a cheer. Ticks do nothing until Init has supplied the target. Walking and cheering both only
 * set m_TargetDir, and the tick turns the figure towards it a little each frame.
 */
#include "game/world/workers/WorkerEnding.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/data/Template.h"
#include "engine/render/Renderer.h"
#include "game/world/workers/WorkerLook.h"

namespace game {

ENG_COMPONENT(WorkerEnding);

void WorkerEnding::BindFields(eng::Fields<WorkerEnding>& f) {
  f("m_SuitRenderers", &WorkerEnding::m_SuitRenderers);
  f("m_TopRenderers", &WorkerEnding::m_TopRenderers);
  f("m_Animator", &WorkerEnding::m_Animator);
  f("m_Speed", &WorkerEnding::m_Speed).Range(0, 100);
  f("m_SpaceshipDistance", &WorkerEnding::m_SpaceshipDistance).Range(0, 1000);
  f("m_HappyFX", &WorkerEnding::m_HappyFX);
}

// Without a kind the parts keep the colours they already have, and the walk starts all the same.
void WorkerEnding::Init(const glm::vec3& _SpaceshipTarget, const CurrencyData* _CurrencyData) {
  m_SpaceshipTarget = _SpaceshipTarget;
  if (_CurrencyData) WorkerLook::Colour(m_SuitRenderers, m_TopRenderers, *_CurrencyData);
  m_Initialised = true;
  ChangeState(State::GO_TO_SPACESHIP);
}

void WorkerEnding::Trigger(const char* _Name) {
  if (eng::Animator* anim = m_Animator.Get()) anim->SetTrigger(_Name);
}

void WorkerEnding::ChangeState(State _State) {
  m_State = _State;
  if (_State == State::GO_TO_SPACESHIP) {
    Trigger("Walk");
    return;
  }
  Trigger("Happy");
  // The figure faces down the negative Z axis while cheering; OnTick carries out the turn over the
  // next frames.
  m_TargetDir = glm::vec3(0, 0, -1);
  if (m_HappyFX) GetWorld().Instantiate(*m_HappyFX, GetTransform().Position(), glm::quat(1, 0, 0, 0));
}

bool WorkerEnding::GoToTarget(const glm::vec3& _Target, float _Tolerance) {
  const glm::vec3 position = GetTransform().Position();
  const glm::vec3 d = _Target - position;
  const float distance = glm::length(d);
  // On top of the target there is no direction to take, so the last one is kept.
  if (distance > 1e-6f) m_TargetDir = d;
  const float step = m_Speed * GetTime().Delta();
  // Arrival is tested against the distance left after this step. With tolerance 4, distance 4.03
  // and step 0.05, 4 exceeds 3.98, so he moves only the last 0.03.
  if (_Tolerance > distance - step) {
    // Stops exactly at the tolerance (never walks back when it starts closer).
    const float move = std::max(distance - _Tolerance, 0.f);
    if (distance > 1e-6f) GetTransform().SetPosition(position + d / distance * move);
    return true;
  }
  GetTransform().SetPosition(position + d / distance * step);
  return false;
}

void WorkerEnding::OnTick() {
  if (!m_Initialised) return;
  if (m_State == State::GO_TO_SPACESHIP && GoToTarget(m_SpaceshipTarget, m_SpaceshipDistance)) ChangeState(State::HAPPY_STANCE);
  WorkerLook::TurnTowards(GetTransform(), m_TargetDir, GetTime().Delta());
}

}  // namespace game
