#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
template <class C>
class Fields;
}

namespace game {

class MainCamera;

// Base of the small world-space widgets (counters, timers, bars above objects): keeps them turned
// like the in-game camera and shifted in the camera's screen plane by m_UIOffsets (in units of the
// widget's own scale), from the local position m_LocalPos under their parent. Refreshes when first
// active, on Init, on every zoom-factor change of the camera (subclasses may react further) and,
// with m_RefreshOnUpdate, every frame after all movement.
class FollowCamera : public eng::Component {
 public:
  bool m_RefreshOnUpdate = false;
  eng::Ref<MainCamera> m_MainCamera;
  glm::vec3 m_LocalPos{0};
  glm::vec2 m_UIOffsets{0};
  glm::quat m_CameraRot{1, 0, 0, 0};
  glm::vec3 m_CrossUp{0, 1, 0};
  glm::vec3 m_CrossRight{1, 0, 0};

  // Derived widgets list these fields before their own.
  template <class C>
  static void BindFields(eng::Fields<C>& f) {
    f("m_RefreshOnUpdate", &FollowCamera::m_RefreshOnUpdate);
    f("m_LocalPos", &FollowCamera::m_LocalPos);
    f("m_UIOffsets", &FollowCamera::m_UIOffsets);
  }

  void Init(const glm::vec3& _LocalPos, const glm::vec2& _UIOffsets);
  void Refresh();

 protected:
  // Derived widgets that extend these call the base versions first.
  void OnCreate() override;
  void OnBegin() override;
  void OnLateTick() override;
  virtual void OnCameraZoomFactorChanged(float _ZoomFactor);

 private:
  // Takes the rig and its in-game rotation; false when the scene has no rig.
  bool FetchRig();
  bool m_Subscribed = false;
};

}  // namespace game
