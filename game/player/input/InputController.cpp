/*
 * Links a controller to its camera, the input manager's three touch signals and its receiver, and
 * supplies the pixel, depth and world conversions that subclasses build positions from. Creation
 * resolves these links once, and each signal then lands in the subclass's override.
 */
#include "game/player/input/InputController.h"

#include <glm/geometric.hpp>

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "game/player/camera/MainCamera.h"
#include "game/player/input/InputManager.h"
#include "game/player/input/TouchManager.h"

namespace game {

void InputController::OnCreate() {
  m_InputManager.Reset(InputManager::Instance());
  eng::Camera* camera = nullptr;
  // The rig's camera is preferred; the world's main camera stands in when there is no rig or its
  // reference is empty.
  if (MainCamera* rig = MainCamera::Instance()) camera = rig->m_Camera.Get();
  if (!camera) camera = eng::Camera::Main(GetWorld());
  m_Camera.Reset(camera);
  m_CameraTr.Reset(camera ? &camera->GetObject() : nullptr);
  if (InputManager* input = m_InputManager.Get()) {
    input->OnTouchDown.Connect(*this, [this] { OnTouchDown(); });
    input->OnTouch.Connect(*this, [this] { OnTouch(); });
    input->OnTouchUp.Connect(*this, [this] { OnTouchUp(); });
  }
  FindReceiver();
}

float InputController::GetDepth() const {
  const eng::Object* cameraTr = m_CameraTr.Get();
  if (!cameraTr) return 0;
  const eng::Transform& cam = cameraTr->GetTransform();
  // Projecting on the forward axis gives depth, not straight-line distance: from a camera at the
  // origin facing +z, an object at (3, 0, 4) has depth 4, not 5.
  return glm::dot(GetTransform().Position() - cam.Position(), cam.Forward());
}

glm::vec3 InputController::TouchPixels() const {
  if (InputManager* input = m_InputManager.Get()) return input->GetTouchPosition();
  return glm::vec3(TouchManager(GetWorld()).Position(), 0);
}

glm::vec3 InputController::ScreenSize() const { return glm::vec3(TouchManager(GetWorld()).ScreenSize(), 0); }

glm::vec3 InputController::ScreenToWorld(glm::vec3 _Screen) const {
  const eng::Camera* camera = m_Camera.Get();
  if (!camera) return _Screen;
  return camera->ScreenToWorldPoint(glm::vec3(_Screen.x, _Screen.y, GetDepth()));
}

}  // namespace game
