/*
 * Places a widget from its parent's position and the rig's in-game rotation. FetchRig caches that
 * rotation with its right and up axes, and Refresh retries it while no rig is held; until then the
 * default axes apply.
 */
#include "game/player/camera/FollowCamera.h"

#include "engine/core/Object.h"
#include "engine/data/Fields.h"
#include "game/player/camera/MainCamera.h"

namespace game {

ENG_COMPONENT(FollowCamera);

void FollowCamera::OnCreate() { FetchRig(); }

bool FollowCamera::FetchRig() {
  if (!m_MainCamera) m_MainCamera.Reset(MainCamera::Instance());
  MainCamera* rig = m_MainCamera.Get();
  if (!rig) return false;
  m_CameraRot = rig->GetInGameRotation();
  m_CrossUp = m_CameraRot * glm::vec3(0, 1, 0);
  m_CrossRight = m_CameraRot * glm::vec3(1, 0, 0);
  if (!m_Subscribed) {
    // FetchRig may run again, and a second connection would refresh twice per zoom change.
    m_Subscribed = true;
    rig->onZoomFactorChanged.Connect(*this, [this](float _ZoomFactor) { OnCameraZoomFactorChanged(_ZoomFactor); });
  }
  return true;
}

void FollowCamera::Init(const glm::vec3& _LocalPos, const glm::vec2& _UIOffsets) {
  m_LocalPos = _LocalPos;
  m_UIOffsets = _UIOffsets;
  Refresh();
}

void FollowCamera::Refresh() {
  if (!m_MainCamera) FetchRig();
  eng::Transform& tr = GetTransform();
  // Back to the base position first, otherwise the offsets below would add up with each refresh.
  tr.SetLocalPosition(m_LocalPos);
  // The offsets are in the widget's own units, so a bigger widget moves proportionally further.
  const glm::vec3 scale = tr.LossyScale();
  tr.SetPosition(tr.Position() + m_CrossRight * scale.x * m_UIOffsets.x + m_CrossUp * scale.y * m_UIOffsets.y);
  tr.SetRotation(m_CameraRot);
}

void FollowCamera::OnBegin() { Refresh(); }

void FollowCamera::OnLateTick() {
  if (m_RefreshOnUpdate) Refresh();
}

void FollowCamera::OnCameraZoomFactorChanged(float _ZoomFactor) {
  (void)_ZoomFactor;
  Refresh();
}

}  // namespace game
