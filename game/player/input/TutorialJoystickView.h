#pragma once
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/framework/View.h"

namespace eng {
template <class C>
class Fields;
namespace ui {
class UiRect;
}
}  // namespace eng

namespace game {

// The joystick tutorial: a hand that draws a figure of eight (two loops of m_Radius whose centres
// lie m_CenterExtent either side of the middle), one figure every m_MoveDuration seconds, repeated
// while less than m_DisplayDuration seconds have passed; then the view hides itself.
class TutorialJoystickView : public View<TutorialJoystickView> {
 public:
  eng::Ref<eng::ui::UiRect> m_Hand;
  float m_MoveDuration = 2;
  float m_CenterExtent = 60;
  float m_Radius = 60;
  int m_DisplayDuration = 6;

  static void BindFields(eng::Fields<TutorialJoystickView>& f);

  void Show() override;
  void Hide() override;
  bool IsAnimating() const { return m_AnimRoutine.IsRunning(); }

 private:
  static eng::Routine FigureOfEight(TutorialJoystickView* self);
  void PlaceHand(glm::vec2 _Center, float _Angle);

  eng::RoutineHandle m_AnimRoutine;
};

}  // namespace game
