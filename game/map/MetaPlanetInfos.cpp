#include "game/map/MetaPlanetInfos.h"

#include <glm/glm.hpp>

#include "engine/core/MathUtil.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/render/Camera.h"
#include "engine/ui/Label.h"

namespace game {

ENG_COMPONENT(MetaPlanetInfos);

void MetaPlanetInfos::BindFields(eng::Fields<MetaPlanetInfos>& f) { f("m_PlanetNameText", &MetaPlanetInfos::m_PlanetNameText); }

void MetaPlanetInfos::OnCreate() {
  if (eng::Camera* camera = eng::Camera::Main(GetWorld())) m_TargetTr.Reset(&camera->GetObject());
}

void MetaPlanetInfos::SetName(int _Index, const std::string& _Text) {
  if (eng::ui::Label* label = m_PlanetNameText.Get()) label->SetText(FormatName(_Index, _Text));
}

void MetaPlanetInfos::OnTick() {
  const eng::Object* camera = m_TargetTr.Get();
  if (!camera) return;
  eng::Transform& transform = GetObject().GetTransform();
  const glm::vec3 toCamera = camera->GetTransform().Position() - transform.Position();
  if (glm::length(toCamera) < 1e-5f) return;
  // The rule's direction (towards the camera crossed with the left) lies across the view: it is
  // the label's up, and the label's face looks back at the camera, so the text stands upright.
  const glm::vec3 dir = glm::normalize(toCamera);
  const glm::vec3 up = glm::cross(dir, glm::vec3(-1, 0, 0));
  if (glm::length(up) < 1e-5f) return;
  transform.SetRotation(eng::LookRotation(-dir, glm::normalize(up)));
}

}  // namespace game
