#pragma once
#include <string>
#include <vector>

#include "game/world/revive/Transformation.h"

namespace eng {
class Renderer;
}

namespace game {

// Sets a float of one material slot of each renderer's own material: the old value when created,
// the new value when played.
class Transformation_ShaderParameter : public Transformation {
 public:
  std::vector<eng::Ref<eng::Renderer>> m_Renderers;
  int m_MaterialIndex = 0;
  std::string m_ParameterName;
  float m_OldValue = 0;
  float m_NewValue = 1;

  static void BindFields(eng::Fields<Transformation_ShaderParameter>& f);
  void Play(bool _Immediate) override;

 protected:
  void OnCreate() override;

 private:
  void SetValue(float _Value);
};

}  // namespace game
