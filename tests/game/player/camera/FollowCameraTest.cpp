// Camera-facing widgets: placement from the local position and the screen-plane offsets in the
// widget's own units, the in-game rotation (also while the desk framing turns the camera), and the
// refresh on every zoom-factor change.
#include <gtest/gtest.h>

#include <vector>

#include "game/player/camera/FollowCamera.h"
#include "tests/game/player/camera/CameraTestSupport.h"

namespace game {
namespace {

using testing_support::CameraTest;
using testing_support::ExpectNear;

class ZoomListeningWidget : public FollowCamera {
 public:
  std::vector<float> factors;

 protected:
  void OnCameraZoomFactorChanged(float _ZoomFactor) override {
    FollowCamera::OnCameraZoomFactorChanged(_ZoomFactor);
    factors.push_back(_ZoomFactor);
  }
};

class FollowCameraTest : public CameraTest {
 protected:
  ZoomListeningWidget& MakeWidget() {
    eng::World::CreationBatch batch(world);
    eng::Object& holder = world.CreateObject("Structure");
    holder.GetTransform().SetPosition({4, 0, 6});
    holder.GetTransform().SetLocalScale(glm::vec3(2));
    return world.CreateObject("Label", &holder).AddComponent<ZoomListeningWidget>();
  }
};

TEST_F(FollowCameraTest, InitPlacesTheWidgetInTheCameraPlaneWithTheInGameRotation) {
  ZoomListeningWidget& widget = MakeWidget();
  widget.Init({0, 1.5f, 0}, {0.5f, 1});
  const glm::quat rot = eng::QuatFromEuler(rig->m_InGameRot);
  // Holder at (4, 0, 6) with scale 2: the local position is doubled, and so are the offsets.
  const glm::vec3 expected = glm::vec3(4, 3, 6) + rot * glm::vec3(1, 0, 0) * 2.f * 0.5f + rot * glm::vec3(0, 1, 0) * 2.f * 1.f;
  ExpectNear(widget.GetTransform().Position(), expected, 1e-4f);
  EXPECT_NEAR(std::abs(glm::dot(widget.GetTransform().Rotation(), rot)), 1, 1e-5f);

  StartPlaying();
  rig->SetDeskCam(true);
  Seconds(0.6f);
  widget.Refresh();
  EXPECT_NEAR(std::abs(glm::dot(widget.GetTransform().Rotation(), rot)), 1, 1e-5f)
      << "the desk framing does not turn the widgets";
}

TEST_F(FollowCameraTest, EveryZoomFactorChangeRefreshesTheWidget) {
  ZoomListeningWidget& widget = MakeWidget();
  widget.Init({0, 1, 0}, {0, 0});
  const glm::vec3 placed = widget.GetTransform().Position();
  StartPlaying();
  widget.GetTransform().SetPosition({100, 100, 100});  // knocked out of place
  rig->ZoomOut();
  ExpectNear(widget.GetTransform().Position(), placed, 1e-4f, "refreshed on the first zoom frame");
  Seconds(1.1f);
  ASSERT_FALSE(widget.factors.empty());
  EXPECT_FLOAT_EQ(widget.factors.back(), 3);
  world.Destroy(widget.GetObject());
  Frame(kDt);
  rig->ZoomIn();  // a destroyed widget is no longer called
  Seconds(1.1f);
}

TEST_F(FollowCameraTest, RefreshOnUpdateFollowsEveryFrame) {
  ZoomListeningWidget& widget = MakeWidget();
  widget.m_RefreshOnUpdate = true;
  widget.Init({0, 2, 0}, {0, 0});
  widget.GetObject().Parent()->GetTransform().SetPosition({-3, 0, 1});
  widget.GetTransform().SetPosition({50, 50, 50});
  Frame(kDt);
  ExpectNear(widget.GetTransform().Position(), glm::vec3(-3, 4, 1), 1e-4f);
}

}  // namespace
}  // namespace game
