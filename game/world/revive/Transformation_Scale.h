#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Curve.h"
#include "game/world/revive/TimedTransformation.h"

namespace game {

// Scales objects to a local scale (a structure popping up, a stage shrinking away); then plays the
// post transformations.
class Transformation_Scale : public TimedTransformation {
 public:
  std::vector<eng::Ref<eng::Object>> m_Transforms;
  bool m_HasOld = false;
  glm::vec3 m_OldScale{0};
  glm::vec3 m_ToScale{1};
  float m_Duration = 0.5f;
  eng::Curve m_Curve = eng::Curve::Linear();
  bool m_HasPostTransfos = false;
  eng::Ref<eng::Object> m_PostTransfosContainer;

  static void BindFields(eng::Fields<Transformation_Scale>& f);

  void Play(bool _Immediate) override;

 protected:
  void OnCreate() override;
  void ApplyAt(float _T) override;
  void ApplyEnd() override;
  void OnAnimatedEnd() override;

 private:
  std::vector<eng::Ref<Transformation>> m_PostTransfos;
  std::vector<glm::vec3> m_StartScales;
};

}  // namespace game
