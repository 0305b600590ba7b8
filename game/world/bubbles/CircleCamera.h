#pragma once
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "game/framework/SingletonMB.h"

namespace eng {
class Camera;
template <class C>
class Fields;
}  // namespace eng

namespace game {

// The secondary camera that draws the "Circle" layer (the bubble and fog discs) from above into
// the fog mask. It stays switched off and renders once, after the frame's updates, whenever the
// discs changed; the ground and fog shading of the main view then read the mask, so the fog lies
// outside the bubbles and fades out at their border walls.
class CircleCamera : public SingletonMB<CircleCamera> {
 public:
  static void BindFields(eng::Fields<CircleCamera>& f);

  // The camera to use; when unset, one is made on this object.
  eng::Ref<eng::Camera> m_Camera;
  bool m_IsDirty = false;
  bool m_IsMetaView = false;
  // Mask resolution in pixels (square).
  int m_MaskResolution = 512;
  // Height of the camera above the ground.
  float m_Height = 60;
  // World units added around the framed area, so soft disc edges are not cut.
  float m_Margin = 4;
  // The fog drawn outside the bubbles: colour, strongest opacity, and the height over the ground
  // at which it has thinned out completely.
  glm::vec4 m_FogColor{0.78f, 0.84f, 0.9f, 1};
  float m_FogDensity = 0.92f;
  float m_FogHeight = 5;

  // Asks for one render of the mask after this frame's updates; whoever changes a disc on the
  // "Circle" layer calls it. The render frames every disc on that layer.
  void SetDirty() { m_IsDirty = true; }
  eng::Camera* GetCamera() const;

 protected:
  void OnCreate() override;
  void OnLateTick() override;
  void OnDestroySpecific() override;

 private:
  // Places the camera over the ground that the "Circle" layer's discs cover.
  void FrameDiscs(eng::Camera& _Camera) const;

  eng::ScopedConnection m_PhaseConnection;
};

}  // namespace game
