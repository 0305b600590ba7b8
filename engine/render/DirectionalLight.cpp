/*
 * Binds the light's data fields and takes its direction from the object's transform at each call,
 * so turning the object turns the light.
 */
#include "engine/render/DirectionalLight.h"

#include "engine/core/Transform.h"

#include "engine/data/Fields.h"

namespace eng {

void DirectionalLight::BindFields(Fields<DirectionalLight>& f) {
  f("m_Color", &DirectionalLight::m_Color);
  f("m_Intensity", &DirectionalLight::m_Intensity).Range(0, 10);
  f("m_Softness", &DirectionalLight::m_Softness).Range(0, 1);
}
ENG_COMPONENT(DirectionalLight);

glm::vec3 DirectionalLight::Direction() const { return GetTransform().Forward(); }

}  // namespace eng
