#pragma once
#include <vector>

#include "engine/core/Curve.h"
#include "game/world/revive/TimedTransformation.h"

namespace eng {
class MeshRenderer;
}

namespace game {

// Sweeps the living colours up a dead-grey model through the material float "_ColorCutoff"
// (0: all grey, 1: all coloured).
class Transformation_ColorCutoff : public TimedTransformation {
 public:
  static constexpr const char* c_ParameterName = "_ColorCutoff";

  std::vector<eng::Ref<eng::MeshRenderer>> m_Renderers;
  float m_AnimDuration = 1;
  eng::Curve m_AnimCurve = eng::Curve::Linear();

  static void BindFields(eng::Fields<Transformation_ColorCutoff>& f);

  void Play(bool _Immediate) override;
  void Stop() override {}

 protected:
  // Starts every renderer grey.
  void OnCreate() override;
  void ApplyAt(float _T) override;
  void ApplyEnd() override;

 private:
  void SetCutoff(float _Value);
};

}  // namespace game
