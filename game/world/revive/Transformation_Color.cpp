#include "game/world/revive/Transformation_Color.h"

#include <algorithm>

#include <glm/common.hpp>

#include "engine/data/Fields.h"
#include "engine/render/MeshRenderer.h"

namespace game {

ENG_COMPONENT(Transformation_Color);

namespace {
const bool kColorSetRegistered = [] {
  eng::TypeRegistry::Get().RegisterStruct<Transformation_Color::ColorSet>("ColorSet");
  return true;
}();
}  // namespace

void Transformation_Color::ColorSet::BindFields(eng::Fields<ColorSet>& f) {
  f("m_ColorName", &ColorSet::m_ColorName);
  f("m_ToColor", &ColorSet::m_ToColor);
}

glm::vec4 Transformation_Color::ColorSet::GetFromColor(int _Index) const {
  if (_Index < 0 || _Index >= static_cast<int>(m_FromColors.size())) return m_ToColor;
  return m_FromColors[static_cast<std::size_t>(_Index)];
}

void Transformation_Color::BindFields(eng::Fields<Transformation_Color>& f) {
  Transformation::BindFields(f);
  f("m_Renderers", &Transformation_Color::m_Renderers);
  f("m_ColorSets", &Transformation_Color::m_ColorSets);
  f("m_AnimDuration", &Transformation_Color::m_AnimDuration).Range(0, 3600);
  f("m_AnimCurve", &Transformation_Color::m_AnimCurve);
}

// The start colours are read once, at the first play, for every renderer: later plays start again
// from them. Reading them at every play would only append entries that are never read, without end
// for objects that the player's bubble revives and kills again and again.
void Transformation_Color::CaptureFromColors() {
  if (m_Captured) return;
  m_Captured = true;
  for (std::size_t i = 0; i < m_Renderers.size(); ++i) {
    eng::MeshRenderer* r = m_Renderers[i].Get();
    for (ColorSet& set : m_ColorSets) set.AddFromColors(r ? r->OwnMaterial().GetColor(set.m_ColorName) : set.m_ToColor);
  }
}

void Transformation_Color::Play(bool _Immediate) {
  CaptureFromColors();
  if (IsImmediate(_Immediate)) {
    ApplyEnd();
    return;
  }
  StartTimed(m_AnimDuration);
}

void Transformation_Color::ApplyAt(float _T) {
  const float k = std::clamp(m_AnimCurve.Evaluate(_T), 0.0f, 1.0f);
  for (std::size_t i = 0; i < m_Renderers.size(); ++i) {
    eng::MeshRenderer* r = m_Renderers[i].Get();
    if (!r) continue;
    for (const ColorSet& set : m_ColorSets)
      r->OwnMaterial().SetColor(set.m_ColorName, glm::mix(set.GetFromColor(static_cast<int>(i)), set.m_ToColor, k));
  }
}

void Transformation_Color::ApplyEnd() {
  for (const eng::Ref<eng::MeshRenderer>& r : m_Renderers) {
    if (!r) continue;
    for (const ColorSet& set : m_ColorSets) r->OwnMaterial().SetColor(set.m_ColorName, set.m_ToColor);
  }
}

}  // namespace game
