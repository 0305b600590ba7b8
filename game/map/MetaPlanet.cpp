/*
 * Drives a planet's look on the map: painted band textures, a blend from the inactive to the
 * active state, swapped props and a repeating pulse. OnCreate makes the textures that SetActive
 * hands to the material, so it has to run first. SetActive then either applies the final look at
 * once or starts two routines side by side, one for the material and one that launches a further
 * routine for each prop. The timed routines advance by frame time and yield once per step.
 */
#include "game/map/MetaPlanet.h"

#include <algorithm>
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/data/Fields.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/framework/helpers/TimedProgress.h"

namespace game {

ENG_COMPONENT(MetaPlanet);

void MetaPlanet::MetaProp::BindFields(eng::Fields<MetaProp>& f) {
  f("m_InactiveProp", &MetaProp::m_InactiveProp);
  f("m_ActiveProp", &MetaProp::m_ActiveProp);
}

void MetaPlanet::PlanetTexture::BindFields(eng::Fields<PlanetTexture>& f) {
  f("m_ColorA", &PlanetTexture::m_ColorA);
  f("m_ColorB", &PlanetTexture::m_ColorB);
  f("m_Bands", &PlanetTexture::m_Bands).Range(1, 64);
}

eng::TexturePtr MetaPlanet::PlanetTexture::Make(const std::string& _Name) const {
  // Four rows per band, with at least one band so the texture is never empty: 6 bands give 24
  // rows.
  const int height = std::max(1, m_Bands) * 4;
  std::vector<std::uint8_t> rgba;
  rgba.reserve(static_cast<std::size_t>(height) * 4 * 4);
  for (int y = 0; y < height; ++y) {
    const int band = y / 4;
    // Even bands are plain colour A; odd ones lean further towards B as the index rises: of 6
    // bands, band 1 mixes in about 0.58 of B and band 5 about 0.92. With m_Bands at 0 only band 0
    // exists, so the division is not reached.
    const glm::vec4 c = band % 2 == 0 ? m_ColorA : glm::mix(m_ColorA, m_ColorB, 0.5f + 0.5f * static_cast<float>(band) / m_Bands);
    // Clamping comes before the cast because a float outside the byte range has no defined
    // conversion; the added 0.5 rounds to nearest, so 0.5 becomes 128.
    for (int x = 0; x < 4; ++x)
      for (int k = 0; k < 4; ++k) rgba.push_back(static_cast<std::uint8_t>(std::clamp(c[k], 0.f, 1.f) * 255.f + 0.5f));
  }
  return std::make_shared<eng::Texture>(_Name, 4, height, std::move(rgba));
}

void MetaPlanet::BindFields(eng::Fields<MetaPlanet>& f) {
  f("m_PlanetRenderer", &MetaPlanet::m_PlanetRenderer);
  f("m_Props", &MetaPlanet::m_Props);
  f("m_InactiveTexture", &MetaPlanet::m_InactiveTexture);
  f("m_InactiveColor", &MetaPlanet::m_InactiveColor);
  f("m_ActiveTexture", &MetaPlanet::m_ActiveTexture);
  f("m_ActiveColor", &MetaPlanet::m_ActiveColor);
  f("m_ActivationDuration", &MetaPlanet::m_ActivationDuration).Range(0, 60);
  f("m_PropActivationDuration", &MetaPlanet::m_PropActivationDuration).Range(0, 60);
  f("m_PropActivationCurve", &MetaPlanet::m_PropActivationCurve);
  f("m_PulseDuration", &MetaPlanet::m_PulseDuration).Range(0, 60);
  f("m_PulseScaleFactor", &MetaPlanet::m_PulseScaleFactor).Range(0, 10);
  f("m_PulseCurve", &MetaPlanet::m_PulseCurve);
}

void MetaPlanet::OnCreate() {
  m_InactiveTex = m_InactiveTexture.Make(GetObject().Name() + "_Inactive");
  m_ActiveTex = m_ActiveTexture.Make(GetObject().Name() + "_Active");
}

// Looked up afresh at each use, so callers must accept null when no renderer is set.
eng::Material* MetaPlanet::PlanetMaterial() {
  eng::MeshRenderer* renderer = m_PlanetRenderer.Get();
  return renderer ? &renderer->OwnMaterial() : nullptr;
}

void MetaPlanet::SetActive(bool _Active, bool _Immediate) {
  eng::Material* material = PlanetMaterial();
  if (material) {
    material->SetTexture("_InactiveTex", m_InactiveTex);
    material->SetTexture("_ActiveTex", m_ActiveTex);
  }
  // Set before the routines start, so IsLit is already true while the planet is still blending.
  m_IsLit = _Active;
  if (_Active && !_Immediate) {
    StartRoutine(TextureRoutine(this));
    StartRoutine(PropsRoutine(this));
    return;
  }
  for (const MetaProp& prop : m_Props) {
    if (eng::Object* inactive = prop.m_InactiveProp.Get()) inactive->SetActive(!_Active);
    if (eng::Object* active = prop.m_ActiveProp.Get()) active->SetActive(_Active);
  }
  if (material) {
    material->SetColor(_Active ? m_ActiveColor : m_InactiveColor);
    material->SetFloat("_TexLerp", _Active ? 1.f : 0.f);
  }
}

eng::Routine MetaPlanet::TextureRoutine(MetaPlanet* _Self) {
  float t = 0;
  // The values are written before each wait and the loop ends without drawing t >= 1, which is why
  // the final look is set after it. With a duration of 1 and frames of 0.25 it draws 0, 0.25, 0.5
  // and 0.75, then the end state.
  while (t < 1) {
    if (eng::Material* material = _Self->PlanetMaterial()) {
      material->SetFloat("_TexLerp", TimedProgress::Clamp01(t));
      material->SetColor(glm::mix(_Self->m_InactiveColor, _Self->m_ActiveColor, TimedProgress::Clamp01(t)));
    }
    co_await eng::NextFrame{};
    t = TimedProgress::Advance(t, _Self->GetTime().Delta(), _Self->m_ActivationDuration);
  }
  if (eng::Material* material = _Self->PlanetMaterial()) {
    material->SetFloat("_TexLerp", 1.f);
    material->SetColor(_Self->m_ActiveColor);
  }
}

eng::Routine MetaPlanet::PropsRoutine(MetaPlanet* _Self) {
  if (_Self->m_Props.empty()) co_return;  // nothing to share the light-up time between
  // Spreads the starts, not the ends: 4 props over 1 second start at about 0, 0.25, 0.5 and 0.75,
  // and the last still needs its own m_PropActivationDuration after that.
  const float interval = _Self->m_ActivationDuration / static_cast<float>(_Self->m_Props.size());
  for (const MetaProp& prop : _Self->m_Props) {
    _Self->StartRoutine(PropRoutine(_Self, prop));
    co_await eng::WaitSeconds{interval};
  }
}

// The prop is taken by value, so the coroutine holds its own copy across the frames it waits.
eng::Routine MetaPlanet::PropRoutine(MetaPlanet* _Self, MetaProp _Prop) {
  eng::Object* inactive = _Prop.m_InactiveProp.Get();
  eng::Object* active = _Prop.m_ActiveProp.Get();
  // Read before any scaling, since each step below is computed from these sizes.
  const glm::vec3 inactiveBase = inactive ? inactive->GetTransform().LocalScale() : glm::vec3(1);
  const glm::vec3 activeBase = active ? active->GetTransform().LocalScale() : glm::vec3(1);
  if (inactive) inactive->SetActive(true);
  if (active) active->SetActive(true);
  float t = 0;
  while (t < 1) {
    const float c = _Self->m_PropActivationCurve.Empty() ? t : _Self->m_PropActivationCurve.Evaluate(t);
    // The old prop shrinks linearly to 1% of its size, at t = 0.5 to 0.505 of it, while the new
    // one grows from 1% along the curve, or linearly if the curve is empty. Stopping short of zero
    // keeps the scale invertible.
    if (inactive) inactive->GetTransform().SetLocalScale(inactiveBase * (1 + (0.01f - 1) * t));
    if (active) active->GetTransform().SetLocalScale(activeBase * (0.01f + (1 - 0.01f) * c));
    co_await eng::NextFrame{};
    t = TimedProgress::Advance(t, _Self->GetTime().Delta(), _Self->m_PropActivationDuration);
  }
  if (inactive) {
    inactive->SetActive(false);
    // Restored once hidden, so a later switch back to the inactive look shows it at full size.
    inactive->GetTransform().SetLocalScale(inactiveBase);
  }
}

void MetaPlanet::PlayPulse() { StartRoutine(PulseRoutine(this)); }

eng::Routine MetaPlanet::PulseRoutine(MetaPlanet* _Self) {
  eng::Transform& transform = _Self->GetObject().GetTransform();
  // Taken once before the loop, so each step scales from the same size and the pulses do not build
  // up.
  const glm::vec3 base = transform.LocalScale();
  for (;;) {
    float t = 0;
    while (t < 1) {
      const float k = TimedProgress::Clamp01(t);
      // Without a curve, half a sine wave rises from 0 to 1 at mid-period and falls back, so
      // successive pulses join smoothly.
      const float c = TimedProgress::Clamp01(_Self->m_PulseCurve.Empty() ? std::sin(k * 3.14159265f) : _Self->m_PulseCurve.Evaluate(k));
      // With a factor of 1.1, c = 0.5 gives 1.05 times the base size and c = 1 gives 1.1 times.
      transform.SetLocalScale(base * (1 + (_Self->m_PulseScaleFactor - 1) * c));
      co_await eng::NextFrame{};
      // A zero period would spin without yielding; it holds the peak instead.
      t = _Self->m_PulseDuration > 0 ? t + _Self->GetTime().Delta() / _Self->m_PulseDuration : 0.5f;
    }
  }
}

}  // namespace game
