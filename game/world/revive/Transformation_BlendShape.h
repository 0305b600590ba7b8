#pragma once
#include <vector>

#include "engine/core/Curve.h"
#include "game/world/revive/TimedTransformation.h"

namespace eng {
class MeshRenderer;
}

namespace game {

// Moves one morph target of several meshes to a weight (0..100), e.g. a wreck unfolding into a
// standing building; then plays the post transformations.
class Transformation_BlendShape : public TimedTransformation {
 public:
  std::vector<eng::Ref<eng::MeshRenderer>> m_SMRenderers;
  int m_BlendShapeIndex = 0;
  bool m_HasOldValue = false;
  float m_OldBlendShapeValue = 0;
  float m_BlendShapeValue = 100;
  float m_Duration = 1;
  eng::Curve m_Curve = eng::Curve::Linear();
  bool m_HasPostTransfos = false;
  eng::Ref<eng::Object> m_PostTransfosContainer;

  static void BindFields(eng::Fields<Transformation_BlendShape>& f);

  void Play(bool _Immediate) override;

 protected:
  void OnCreate() override;
  void ApplyAt(float _T) override;
  void ApplyEnd() override;
  void OnAnimatedEnd() override;

 private:
  std::vector<eng::Ref<Transformation>> m_PostTransfos;
  std::vector<float> m_StartValues;
};

}  // namespace game
