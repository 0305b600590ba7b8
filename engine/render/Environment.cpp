/*
 * Copies the fog and ambient values from the component's fields into the RenderSettings of its
 * world.
 */
#include "engine/render/Environment.h"

#include "engine/render/RenderSettings.h"

#include "engine/data/Fields.h"

namespace eng {

void Environment::BindFields(Fields<Environment>& f) {
  f("m_FogEnabled", &Environment::m_FogEnabled);
  f("m_FogStart", &Environment::m_FogStart).Range(0, 100000);
  f("m_FogEnd", &Environment::m_FogEnd).Range(0, 100000);
  f("m_FogColor", &Environment::m_FogColor);
  f("m_AmbientSky", &Environment::m_AmbientSky);
  f("m_AmbientGround", &Environment::m_AmbientGround);
}
ENG_COMPONENT(Environment);

// The settings hold copies, so a field changed later shows only after another Apply(). Each call
// overwrites the whole set, so the last environment applied wins.
void Environment::Apply() {
  RenderSettings& s = RenderSettings::Of(GetWorld());
  s.fog.enabled = m_FogEnabled;
  s.fog.start = m_FogStart;
  s.fog.end = m_FogEnd;
  s.fog.color = m_FogColor;
  s.ambientSky = m_AmbientSky;
  s.ambientGround = m_AmbientGround;
}

}  // namespace eng
