/*
 * Writes one float into a chosen material slot of several renderers, through the same helper both
 * times: m_OldValue at creation and m_NewValue on Play, whose immediate flag makes no difference
 * because the value is set in one step.
 */
#include "game/world/revive/Transformation_ShaderParameter.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/data/Fields.h"
#include "engine/render/Renderer.h"

namespace game {

ENG_COMPONENT(Transformation_ShaderParameter);

void Transformation_ShaderParameter::BindFields(eng::Fields<Transformation_ShaderParameter>& f) {
  Transformation::BindFields(f);
  f("m_Renderers", &Transformation_ShaderParameter::m_Renderers);
  f("m_MaterialIndex", &Transformation_ShaderParameter::m_MaterialIndex).Range(0, 63);
  f("m_ParameterName", &Transformation_ShaderParameter::m_ParameterName);
  f("m_OldValue", &Transformation_ShaderParameter::m_OldValue);
  f("m_NewValue", &Transformation_ShaderParameter::m_NewValue);
}

void Transformation_ShaderParameter::OnCreate() { SetValue(m_OldValue); }

void Transformation_ShaderParameter::Play(bool) { SetValue(m_NewValue); }

// Empty renderer references are passed over, so a list with gaps still works. Valid slots run from
// 0 to MaterialCount() - 1: with two materials, index 1 is written and index 2 is refused.
void Transformation_ShaderParameter::SetValue(float _Value) {
  for (const eng::Ref<eng::Renderer>& r : m_Renderers) {
    if (!r) continue;
    // A slot the renderer does not have is a data error: say so and leave the renderer alone.
    if (m_MaterialIndex < 0 || static_cast<std::size_t>(m_MaterialIndex) >= r->MaterialCount()) {
      eng::Log::Warning("Transformation_ShaderParameter on " + GetObject().Path() + ": material slot " +
                        std::to_string(m_MaterialIndex) + " is out of range for " + r->GetObject().Path());
      // Moves on instead of returning, so one unsuitable renderer does not keep the later ones
      // from getting the value.
      continue;
    }
    r->OwnMaterial(static_cast<std::size_t>(m_MaterialIndex)).SetFloat(m_ParameterName, _Value);
  }
}

}  // namespace game
