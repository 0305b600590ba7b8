/*
 * Adds up how far the player walks and ends the step once the total reaches m_DistanceToReach.
 * Begin draws the text, shows the panel and the joystick tutorial, then starts the Walk routine,
 * which updates m_Distance frame by frame. Walk calls End itself, and End takes the tutorial down
 * and closes the step.
 */
#include "game/missions/kinds/GoalStep_LearnToMove.h"

#include <glm/geometric.hpp>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Fields.h"
#include "game/framework/DVR.h"
#include "game/missions/ui/GoalView.h"
#include "game/player/Player.h"
#include "game/player/input/TutorialJoystickView.h"

namespace game {

ENG_COMPONENT(GoalStep_LearnToMove);

void GoalStep_LearnToMove::BindFields(eng::Fields<GoalStep_LearnToMove>& f) {
  GoalStep::BindFields(f);
  f("m_DistanceToReach", &GoalStep_LearnToMove::m_DistanceToReach).Range(0, 10000);
  f("m_WordingFormat", &GoalStep_LearnToMove::m_WordingFormat);
}

void GoalStep_LearnToMove::Begin() {
  GoalStep::Begin();
  if (GoalView* panel = Panel()) panel->ChangeRessourcesNeededContainerEnableState(false);
  DrawWording(m_WordingFormat, {}, "");
  if (GoalView* panel = Panel()) panel->Show();
  if (TutorialJoystickView* tuto = TutorialJoystickView::Instance()) tuto->Show();
  m_Distance = 0;
  // Stopped first so that a repeated Begin can't leave two walkers adding to the same m_Distance.
  StopRoutine(m_WalkRoutine);
  m_WalkRoutine = StartRoutine(Walk(this));
}

eng::Routine GoalStep_LearnToMove::Walk(GoalStep_LearnToMove* _Self) {
  Player* player = Player::Instance();
  glm::vec3 last = player ? player->GetTransform().Position() : glm::vec3(0);
  while (true) {
    if (_Self->m_Distance >= _Self->m_DistanceToReach) {
      _Self->End();
      co_return;
    }
    if ((player = Player::Instance())) {
      const glm::vec3 now = player->GetTransform().Position();
      // This sums the path, not the distance from the start: 3 units out and 3 back make 6, enough
      // for the default goal.
      _Self->m_Distance += glm::length(now - last);
      last = now;
    }
    co_await eng::NextFrame{};
  }
}

void GoalStep_LearnToMove::End() {
  if (TutorialJoystickView* tuto = TutorialJoystickView::Instance()) tuto->Hide();
  // With this flag on, ValidateStep takes over and the panel is not hidden here.
  if (DVR::PULSING_VFX_MISSIONS_UI) {
    ValidateStep();
    return;
  }
  if (GoalView* panel = Panel()) panel->Hide();
  GoalStep::End();
}

}  // namespace game
