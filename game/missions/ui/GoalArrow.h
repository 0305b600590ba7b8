#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Curve.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace eng {
class MeshRenderer;
class Object;
template <class C>
class Fields;
}  // namespace eng

namespace game {

// The 3D arrow over a mission's target: it spins about the vertical axis and now and then blinks
// (its renderers fade to nearly clear and back) so the eye finds it.
class GoalArrow : public eng::Component {
 public:
  eng::Ref<eng::Object> m_ModelTr;
  std::vector<eng::Ref<eng::MeshRenderer>> m_ModelRenderers;
  float m_BlinkDelay = 2;
  float m_BlinkNb = 2;
  float m_BlinkDuration = 0.4f;
  eng::Curve m_BlinkCurve;
  float m_RotSpeed = 90;

  static void BindFields(eng::Fields<GoalArrow>& f);

  bool IsBlinking() const { return m_Blinking.IsRunning(); }
  float GetAlpha() const { return m_Alpha; }

 protected:
  void OnTick() override;

 private:
  static eng::Routine Blink(GoalArrow* _Self);
  void SetAlpha(float _Alpha);

  float m_Time = 0;
  float m_Angle = 0;
  float m_Alpha = 1;
  eng::RoutineHandle m_Blinking;
};

}  // namespace game
