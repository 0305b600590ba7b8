#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/world/level/ILevelWorker.h"

namespace eng {
class Animator;
class Renderer;
class Template;
template <class C>
class Fields;
}  // namespace eng

namespace game {

// A worker's farewell figure: when the planet is left the level places one per worker round the
// spaceship; it walks up to the ship, stops at m_SpaceshipDistance and cheers.
class WorkerEnding : public eng::Component, public IWorkerEnding {
 public:
  enum class State { GO_TO_SPACESHIP = 0, HAPPY_STANCE = 1 };

  std::vector<eng::Ref<eng::Renderer>> m_SuitRenderers;
  std::vector<eng::Ref<eng::Renderer>> m_TopRenderers;
  eng::Ref<eng::Animator> m_Animator;
  float m_Speed = 3;
  float m_SpaceshipDistance = 4;
  const eng::Template* m_HappyFX = nullptr;

  static void BindFields(eng::Fields<WorkerEnding>& f);

  void Init(const glm::vec3& _SpaceshipTarget, const CurrencyData* _CurrencyData) override;
  void ChangeState(State _State);
  // One frame towards `_Target`; true once within `_Tolerance` of it (it stops exactly there).
  bool GoToTarget(const glm::vec3& _Target, float _Tolerance);

  State GetState() const { return m_State; }
  bool IsInitialised() const { return m_Initialised; }

 protected:
  void OnTick() override;

 private:
  void Trigger(const char* _Name);

  State m_State = State::GO_TO_SPACESHIP;
  glm::vec3 m_TargetDir{0, 0, 1};
  glm::vec3 m_SpaceshipTarget{0};
  bool m_Initialised = false;
};

}  // namespace game
