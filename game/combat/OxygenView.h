#pragma once
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Curve.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/framework/View.h"

namespace eng {
class Object;
template <class C>
class Fields;
namespace ui {
class UiImage;
}
}  // namespace eng

namespace game {

// The astronaut's oxygen on screen: a gauge whose fill follows the oxygen left. Below a threshold it
// pulses (grows and tints its bar and background) until the oxygen is back at or above it; one
// pulse runs at a time however often the fill is set.
class OxygenView : public View<OxygenView> {
 public:
  eng::Ref<eng::Object> m_ContainerTr;
  eng::Ref<eng::ui::UiImage> m_FillImage;
  eng::Ref<eng::ui::UiImage> m_BarImage;
  eng::Ref<eng::ui::UiImage> m_BgImage;
  float m_PulseDuration = 0.6f;
  float m_PulseFactor = 1.15f;
  float m_PulseThreshold = 0.3f;
  eng::Curve m_PulseCurve = *eng::Curve::Preset("pulse");
  glm::vec4 m_NormalColor{1};
  glm::vec4 m_PulseColor{1, 0.3f, 0.3f, 1};

  static void BindFields(eng::Fields<OxygenView>& f);

  void SetFillAmount(float _Fill);
  void Show() override;

  bool IsPulsing() const { return m_IsPulsing; }
  float GetFillAmount() const;

 protected:
  void OnCreate() override;
  void OnDestroySpecific() override;

 private:
  static eng::Routine Pulse(OxygenView* _Self);
  void ApplyPulse(float _Amount);
  void OnGamePhaseChanged(GamePhase _Old, GamePhase _New);

  bool m_IsPulsing = false;
  eng::RoutineHandle m_PulseRoutine;
  glm::vec3 m_BaseScale{1};
  eng::ScopedConnection m_PhaseConnection;
};

}  // namespace game
