#pragma once
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Curve.h"
#include "game/world/revive/TimedTransformation.h"

namespace eng {
class MeshRenderer;
}

namespace game {

// Recolours named colour properties of each renderer's own material (grey wreck to living colours).
class Transformation_Color : public TimedTransformation {
 public:
  // One colour property and the colour it goes to; the start colours are read from the renderers.
  struct ColorSet {
    std::string m_ColorName = "_Color";
    glm::vec4 m_ToColor{1};
    std::vector<glm::vec4> m_FromColors;  // one per renderer, captured on the first play

    static void BindFields(eng::Fields<ColorSet>& f);
    void AddFromColors(const glm::vec4& _Color) { m_FromColors.push_back(_Color); }
    glm::vec4 GetFromColor(int _Index) const;
  };

  std::vector<eng::Ref<eng::MeshRenderer>> m_Renderers;
  std::vector<ColorSet> m_ColorSets;
  float m_AnimDuration = 1;
  eng::Curve m_AnimCurve = eng::Curve::Linear();

  static void BindFields(eng::Fields<Transformation_Color>& f);

  void Play(bool _Immediate) override;
  // The colours run on to their end once started.
  void Stop() override {}

 protected:
  void ApplyAt(float _T) override;
  void ApplyEnd() override;

 private:
  void CaptureFromColors();
  bool m_Captured = false;
};

}  // namespace game
