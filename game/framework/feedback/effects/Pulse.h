#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Curve.h"

namespace eng {
template <class C>
class Fields;
}

namespace game {

// A looping scale pulse (the claimable day's dot, a bonus button): each cycle scales the object
// from its resting scale by the curve, up to m_PulseFactor, until stopped. The resting scale is
// taken once, the first time the pulse is played or stopped, so a restart never grows from a
// pulsed scale.
class Pulse : public eng::Component {
 public:
  float m_PulseDuration = 1;
  float m_PulseFactor = 1.2f;
  eng::Curve m_PulseCurve = *eng::Curve::Preset("pulse");
  bool m_PulseOnEnable = false;

  static void BindFields(eng::Fields<Pulse>& f);

  void PlayPulse();
  void StopPulse();
  bool IsPulsing() const { return m_IsPulsing; }

 protected:
  void OnActivate() override;
  void OnDeactivate() override;
  void OnTick() override;

 private:
  void CaptureStartScale();

  bool m_IsPulsing = false;
  bool m_IsInit = false;
  glm::vec3 m_StartScale{1};
  double m_Time = 0;
};

}  // namespace game
