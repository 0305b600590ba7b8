#pragma once
// A camera rig with a planet around it for the camera tests: a phase holder that the tests drive by
// hand (no boot), a level with its spaceship and the player's start spot, and a stand-in player
// that records when the camera blocks it.
#include <string>
#include <vector>

#include "engine/core/MathUtil.h"
#include "engine/render/Camera.h"
#include "game/player/camera/ICameraFollowed.h"
#include "game/player/camera/MainCamera.h"
#include "game/framework/FSMManager.h"
#include "game/world/level/Level.h"
#include "tests/game/framework/GameTestSupport.h"

namespace game::testing_support {

class FakeFollowed : public eng::Component, public ICameraFollowed {
 public:
  void SetBlocked(bool _Blocked, bool _FromMainCamera) override {
    (*log).push_back(std::string(_Blocked ? "blocked" : "unblocked") + (_FromMainCamera ? " by camera" : ""));
  }
  std::vector<std::string>* log = nullptr;
};

class CameraTest : public GameTest {
 protected:
  static constexpr glm::vec3 kShip{-10, 0, -4};
  static constexpr glm::vec3 kSpot{10, 0, 16};
  static constexpr glm::vec3 kOffset{0, 10, -10};
  static constexpr float kDt = 0.05f;

  CameraTest() {
    eng::World::CreationBatch batch(world);
    fsm = &world.CreateObject("Managers").AddComponent<FSMManager>();
    fsm->SetEnabled(false);  // no boot: the tests set the phases
    fsm->CurrentPhase = GamePhase::LOADING;
    eng::Object& levelObject = world.CreateObject("Level");
    level = &levelObject.AddComponent<Level>();
    ship = &world.CreateObject("Spaceship", &levelObject);
    ship->GetTransform().SetPosition(kShip);
    eng::Object& spot = world.CreateObject("PlayerSpot", &levelObject);
    spot.GetTransform().SetPosition(kSpot);
    level->m_SpaceshipTr.Reset(ship);
    level->m_PlayerSpot.Reset(&spot);
    player = &world.CreateObject("Player");
    player->GetTransform().SetPosition(kSpot);
    player->AddComponent<FakeFollowed>().log = &log;
    eng::Object& cameraObject = world.CreateObject("MainCamera");
    eng::Camera& camera = cameraObject.AddComponent<eng::Camera>();
    camera.m_IsMain = true;
    eng::Camera& overlay = world.CreateObject("OverlayCamera", &cameraObject).AddComponent<eng::Camera>();
    rig = &cameraObject.AddComponent<MainCamera>();
    rig->m_Camera.Reset(&camera);
    rig->m_OverlayCamera.Reset(&overlay);
    rig->m_StartTransitionDuration = 1;
    rig->m_InGameOffset = kOffset;
    rig->m_InGameRot = {45, 0, 0};
    rig->m_InGameFOV = 50;
    rig->m_CombatZoomDuration = 0.5f;
    rig->m_CombatZoomFactor = 1.5f;
    rig->m_DeskOffset = {0, 4, -4};
    rig->m_DeskRot = {30, 10, 0};
    rig->m_DeskDuration = 0.5f;
    rig->m_LaunchOffset = {0, 5, -20};
    rig->m_LaunchRot = {10, 0, 0};
    rig->m_MaxYValue = 40;
    rig->m_LaunchFOV = 60;
    rig->m_MetaOffset = {0, 20, -10};
    rig->m_MetaRot = {60, 0, 0};
    rig->m_MetaFOV = 45;
  }

  // Enters GAME from LOADING without the opening move, as a level that skips it does.
  void StartPlaying() {
    fsm->ChangePhase(GamePhase::GAME);
    Frame(kDt);
  }
  void Seconds(float seconds) {
    for (float t = 0; t < seconds - 1e-4f; t += kDt) Frame(kDt);
  }
  glm::vec3 CameraPosition() const { return rig->GetCameraObject().GetTransform().Position(); }

  FSMManager* fsm = nullptr;
  Level* level = nullptr;
  eng::Object* ship = nullptr;
  eng::Object* player = nullptr;
  MainCamera* rig = nullptr;
  std::vector<std::string> log;
};

inline void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance, const std::string& what = "") {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

}  // namespace game::testing_support
