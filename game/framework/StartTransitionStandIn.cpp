/*
 * Listens for START_TRANSITION and, after a timed wait, moves the game on to GAME if that phase
 * still holds.
 */
#include "game/framework/StartTransitionStandIn.h"

#include "engine/core/Log.h"
#include "engine/data/Fields.h"
#include "engine/routine/Routine.h"
#include "game/framework/FSMManager.h"

namespace game {

ENG_COMPONENT(StartTransitionStandIn);

void StartTransitionStandIn::BindFields(eng::Fields<StartTransitionStandIn>& f) {
  f("m_Duration", &StartTransitionStandIn::m_Duration).Range(0, 60);
}

void StartTransitionStandIn::OnCreate() {
  FSMManager::onGamePhaseChanged.Connect(*this, [this](GamePhase, GamePhase _NewPhase) {
    // A disabled component or inactive object starts no wait, so switching it off leaves the
    // transition to others.
    if (_NewPhase == GamePhase::START_TRANSITION && IsActiveAndEnabled()) StartRoutine(EndTransition(this));
  });
}

eng::Routine StartTransitionStandIn::EndTransition(StartTransitionStandIn* self) {
  co_await eng::WaitSeconds{self->m_Duration};
  FSMManager* fsm = FSMManager::Instance();
  // The phase may have changed during the wait; entering GAME then would override that newer
  // phase.
  if (!fsm || fsm->CurrentPhase != GamePhase::START_TRANSITION) co_return;
  eng::Log::Message("[StartTransitionStandIn] The camera's opening move is not built yet; entering GAME");
  fsm->ChangePhase(GamePhase::GAME);
}

}  // namespace game
