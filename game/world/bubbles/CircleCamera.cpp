/*
 * Turns the discs on the "Circle" layer into the fog mask read by the main view. A change raises
 * the dirty flag; the late tick then frames the discs, renders the switched-off camera once and
 * copies its texture, its view-projection and the fog settings into the world's render settings.
 * Texture and matrix are handed over together because the mask can only be looked up with the
 * framing it was drawn with. The META_VIEW phase switches the mask off and holds back new renders.
 */
#include "game/world/bubbles/CircleCamera.h"

#include <algorithm>
#include <limits>

#include <glm/common.hpp>

#include "engine/core/Layers.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTarget.h"
#include "game/framework/FSMManager.h"

namespace game {

void CircleCamera::BindFields(eng::Fields<CircleCamera>& f) {
  f("m_Camera", &CircleCamera::m_Camera);
  f("m_MaskResolution", &CircleCamera::m_MaskResolution).Range(16, 4096);
  f("m_Height", &CircleCamera::m_Height).Range(1, 10000);
  f("m_Margin", &CircleCamera::m_Margin).Range(0, 1000);
  f("m_FogColor", &CircleCamera::m_FogColor);
  f("m_FogDensity", &CircleCamera::m_FogDensity).Range(0, 1);
  f("m_FogHeight", &CircleCamera::m_FogHeight).Range(0, 1000);
}
ENG_COMPONENT(CircleCamera);

eng::Camera* CircleCamera::GetCamera() const { return m_Camera.Get(); }

void CircleCamera::OnCreate() {
  if (!m_Camera) m_Camera.Reset(&GetObject().GetOrAddComponent<eng::Camera>());
  eng::Camera& camera = *m_Camera;
  camera.m_Orthographic = true;
  camera.m_CullingLayers = {"Circle"};
  camera.m_ClearMode = eng::Camera::ClearMode::Color;
  camera.m_BackgroundColor = glm::vec4(0);
  camera.m_FogAsBackground = false;
  camera.m_NearClip = 0.5f;
  // The camera stands at m_Height, so the view reaches 50 units below the ground and takes in
  // discs placed slightly under it.
  camera.m_FarClip = m_Height + 50;
  camera.SetTarget(std::make_shared<eng::RenderTarget>("FogMask", m_MaskResolution, m_MaskResolution));
  // Looking straight down; it draws only when asked.
  camera.GetTransform().SetEulerAngles(glm::vec3(90, 0, 0));
  camera.SetEnabled(false);
  m_PhaseConnection = FSMManager::onGamePhaseChanged.Connect(*this, [this](GamePhase, GamePhase _New) {
    // The planet map has no bubbles and must not lie under the planet's fog.
    m_IsMetaView = _New == GamePhase::META_VIEW;
    if (m_IsMetaView) eng::RenderSettings::Of(GetWorld()).fogMask.enabled = false;
  });
}

void CircleCamera::FrameDiscs(eng::Camera& _Camera) const {
  const int layer = eng::Layers::ByName("Circle");
  glm::vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (eng::MeshRenderer* r : GetWorld().FindAll<eng::MeshRenderer>(false)) {
    const eng::MeshPtr& mesh = r->GetMesh();
    if (!r->IsActiveAndEnabled() || r->GetObject().Layer() != layer || !mesh || mesh->VertexCount() == 0) continue;
    const glm::mat4& m = r->GetTransform().LocalToWorld();
    // The three low bits of `corner` pick minimum or maximum on x, y and z. Moving all eight
    // corners to world space keeps the box right for scaled or turned discs.
    for (int corner = 0; corner < 8; ++corner) {
      const glm::vec3 local((corner & 1) ? mesh->BoundsMax().x : mesh->BoundsMin().x, (corner & 2) ? mesh->BoundsMax().y : mesh->BoundsMin().y,
                            (corner & 4) ? mesh->BoundsMax().z : mesh->BoundsMin().z);
      const glm::vec3 world(m * glm::vec4(local, 1));
      lo = glm::min(lo, world);
      hi = glm::max(hi, world);
    }
  }
  // No disc was found, so the limits are still inverted; frame the origin instead of computing
  // with the extreme values.
  if (lo.x > hi.x) lo = hi = glm::vec3(0);
  const glm::vec3 centre = (lo + hi) * 0.5f;
  // The mask is square, so the longer side decides: discs covering 40 by 20 with a margin of 4
  // give 24.
  const float half = std::max(hi.x - lo.x, hi.z - lo.z) * 0.5f + m_Margin;
  _Camera.GetTransform().SetPosition(glm::vec3(centre.x, m_Height, centre.z));
  _Camera.m_OrthographicSize = std::max(1.f, half);
  _Camera.m_FarClip = m_Height + 50;
}

void CircleCamera::OnLateTick() {
  if (!m_IsDirty) return;
  // Cleared before the map check, so a request made on the map is dropped, not kept for later.
  m_IsDirty = false;
  // Clearing the planet's discs on the way to the map must not bring the fog back over it.
  if (m_IsMetaView) return;
  eng::Camera* camera = m_Camera.Get();
  if (!camera) return;
  FrameDiscs(*camera);
  camera->RenderOnce();

  eng::FogMask& mask = eng::RenderSettings::Of(GetWorld()).fogMask;
  // This also ends the switch-off done for META_VIEW: the fog returns with the first render after
  // the map.
  mask.enabled = true;
  mask.texture = camera->Target() ? camera->Target()->Texture() : nullptr;
  mask.viewProj = camera->ViewProjection();
  mask.color = m_FogColor;
  mask.density = m_FogDensity;
  mask.height = m_FogHeight;
}

void CircleCamera::OnDestroySpecific() {
  m_PhaseConnection.Disconnect();
  eng::FogMask& mask = eng::RenderSettings::Of(GetWorld()).fogMask;
  // The mask is reset only while it still shows this camera's texture, so one set by somebody else
  // survives.
  if (m_Camera && m_Camera->Target() && mask.texture == m_Camera->Target()->Texture()) mask = eng::FogMask{};
}

}  // namespace game
