#pragma once
#include "engine/core/Component.h"
#include "game/framework/GamePhase.h"

namespace eng {
class Routine;
template <class C>
class Fields;
}  // namespace eng

namespace game {

// Stands in for the camera's opening move over a new planet until the camera has one: on
// START_TRANSITION it waits m_Duration seconds and enters GAME, unless something else has changed
// the phase meanwhile. Remove it from the game scene when the camera ends the transition itself.
class StartTransitionStandIn : public eng::Component {
 public:
  float m_Duration = 1.5f;

  static void BindFields(eng::Fields<StartTransitionStandIn>& f);

 protected:
  void OnCreate() override;

 private:
  static eng::Routine EndTransition(StartTransitionStandIn* self);
};

}  // namespace game
