#pragma once
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/routine/Routine.h"
#include "game/framework/GamePhase.h"
#include "game/framework/SingletonMB.h"

namespace eng {
template <class C>
class Fields;
}

namespace game {

class IView;

// Sits on the root of the interface. Gives touches to the views of the topmost visible layer only,
// tells the joystick whether a touch lands on the interface, and shows or hides views as the game
// phase changes. Views on layer -1 take no part in the arbitration.
class UIBinding : public SingletonMB<UIBinding> {
 public:
  int m_LevelIndex = 1;
  // Raised with true when the joystick must be put away (a view that hides it starts showing, or
  // the planet is over), with false when it may show again.
  eng::Signal<bool> onJoystickHidden;

  static void BindFields(eng::Fields<UIBinding>&) {}

  // Enables the hit testers of the visible views on the topmost visible layer and disables the
  // others; with no view visible nothing changes. Views call it whenever they show or hide, so it
  // also tells the joystick whether a view that hides it is shown.
  void RefreshRaycasters();
  bool IsJoystickHidden() const { return m_IsJoystickHidden; }
  // True when the point lies over a visible, not ignored-for-movements view of the topmost
  // visible layer: such a touch belongs to the interface, not to the joystick.
  bool CanMovePlayerFromUIPos(glm::vec2 _ScreenPos);
  // Going back (Escape on a desktop): the topmost visible view closes itself as its close button
  // would; when none on top can, the settings open if they are on top. True when something
  // happened.
  bool GoBack();

  // The arbitrated views, by layer ascending (for tests and the debug panel).
  std::vector<IView*> GetViews() const;

 protected:
  void OnCreate() override;
  // Escape goes back; in debug builds F1 toggles the developers' panel.
  void OnTick() override;

 private:
  void OnGamePhaseChanged(GamePhase _OldPhase, GamePhase _NewPhase);
  void RefreshJoystick();
  int TopVisibleLayer() const;
  eng::Routine TutorialJoystick();

  eng::RoutineHandle m_TutorialJoystickRoutine;

  std::vector<eng::Ref<IView>> m_Views;
  bool m_IsJoystickHidden = false;
  GamePhase m_Phase = GamePhase::INITIALIZE;
};

}  // namespace game
