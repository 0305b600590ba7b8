// The camera rig: the opening move that starts play, following, zoom and its limits, the combat
// zoom, the desk framing, pans and their callbacks under a time scale, the take-off height limits
// and the map scroll.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/data/DataError.h"
#include "engine/data/DataLibrary.h"
#include "tests/game/player/camera/CameraTestSupport.h"

namespace game {
namespace {

using testing_support::CameraTest;
using testing_support::ExpectNear;

// Frames here last 0.05 s, so Seconds(0.6f) runs 12 of them. The waits in these tests stop a
// little before or after a deadline, never right on it, so that one frame of rounding does not
// decide a result.
class MainCameraTest : public CameraTest {};

TEST_F(MainCameraTest, TheOpeningMoveGlidesFromTheSpaceshipToTheStartSpotThenStartsPlay) {
  ASSERT_FALSE(rig->m_Camera->Enabled()) << "dormant until the level is loaded";
  fsm->ChangePhase(GamePhase::START_TRANSITION);
  // The first step of the initialisation runs inside the announcement.
  ExpectNear(CameraPosition(), kShip + kOffset, 1e-4f, "over the spaceship at once");
  EXPECT_FALSE(rig->m_Camera->Enabled());
  Frame(kDt);
  EXPECT_TRUE(rig->m_Camera->Enabled()) << "one frame later";
  EXPECT_TRUE(rig->m_OverlayCamera->Enabled());

  // With the frame above this makes 0.45 s since the phase change. The later waits bring the total
  // to 1.05 s, 1.65 s and 2.25 s, which sample the middle of the move, the end delay and the time
  // after it.
  Seconds(0.4f);  // the start delay: still over the spaceship
  ExpectNear(rig->m_Target, kShip, 1e-4f, "start delay");
  Seconds(0.6f);  // half way through the 1 s move, linear curve
  // The midpoint is (0, 0, 6). Each of x and z covers 20 units in 1 s, which is 1 unit per frame,
  // so a tolerance of 2.5 allows the sample to be about two frames off the exact half.
  ExpectNear(rig->m_Target, (kShip + kSpot) * 0.5f, 2.5f, "about half way");
  Seconds(0.6f);  // the move is over; the end delay runs
  ExpectNear(rig->m_Target, kSpot, 1e-4f, "arrived");
  EXPECT_EQ(fsm->CurrentPhase, GamePhase::START_TRANSITION);
  Seconds(0.6f);
  EXPECT_EQ(fsm->CurrentPhase, GamePhase::GAME) << "the end of the move starts play";
  EXPECT_FALSE(rig->m_IsInTransition);

  // Then the camera follows the player.
  player->GetTransform().SetPosition({3, 0, 7});
  Frame(kDt);
  ExpectNear(CameraPosition(), glm::vec3(3, 0, 7) + kOffset, 1e-4f, "following");
  EXPECT_FLOAT_EQ(rig->m_Camera->m_FieldOfView, 50);
}

TEST_F(MainCameraTest, TheOpeningMoveLeavesAPhaseThatWasChangedMeanwhile) {
  fsm->ChangePhase(GamePhase::START_TRANSITION);
  Frame(kDt);
  fsm->ChangePhase(GamePhase::META_VIEW);
  // Longer than the 2.25 s in which the test above reaches GAME, so a move that still switched the
  // phase at its end would be caught here.
  Seconds(3);
  EXPECT_EQ(fsm->CurrentPhase, GamePhase::META_VIEW);
}

TEST_F(MainCameraTest, ZoomOutAndInWithTheirNotificationsAndCallbacks) {
  StartPlaying();
  std::vector<bool> statuses;
  std::vector<float> factors;
  int ended = 0;
  rig->onZoomStatusChanged.Connect([&](bool s) { statuses.push_back(s); });
  rig->onZoomFactorChanged.Connect([&](float f) { factors.push_back(f); });

  rig->ZoomOut([&] { ++ended; });
  // The status is true for the normal view and false for the wide one. It already reports the
  // destination here, while the factor has yet to reach 3.
  EXPECT_EQ(statuses, std::vector<bool>{false}) << "raised when the zoom starts";
  EXPECT_FALSE(rig->GetZoomStatus());
  Seconds(0.9f);
  EXPECT_EQ(ended, 0);
  EXPECT_GT(rig->GetZoomFactor(), 1);
  EXPECT_LT(rig->GetZoomFactor(), 3);
  // Brings the total to 1.1 s. The callback must therefore come between 0.9 s and 1.1 s, and not
  // before the factor has reached exactly 3.
  Seconds(0.2f);
  EXPECT_EQ(ended, 1);
  EXPECT_FLOAT_EQ(rig->GetZoomFactor(), 3);
  ASSERT_FALSE(factors.empty());
  EXPECT_FLOAT_EQ(factors.back(), 3);
  // Equal neighbours pass, but a curve that overshoots 3 and comes back would fail.
  EXPECT_TRUE(std::is_sorted(factors.begin(), factors.end())) << "an eased but steady widening";
  Frame(kDt);
  ExpectNear(CameraPosition(), kSpot + kOffset * 3.f, 1e-3f, "three times the offset");

  // Already zoomed out: nothing happens but the callback, at once.
  rig->ZoomOut([&] { ++ended; });
  EXPECT_EQ(ended, 2);
  EXPECT_EQ(statuses.size(), 1u);

  rig->ZoomIn([&] { ++ended; });
  Seconds(1.1f);
  EXPECT_EQ(ended, 3);
  EXPECT_TRUE(rig->GetZoomStatus());
  EXPECT_FLOAT_EQ(rig->GetZoomFactor(), 1);
  EXPECT_EQ(statuses, (std::vector<bool>{false, true}));
}

TEST_F(MainCameraTest, TheZoomButtonDuringAZoomChangesNothingButStillReports) {
  StartPlaying();
  std::vector<bool> used;
  rig->onZoomButtonUsed.Connect([&](bool s) { used.push_back(s); });
  int ended = 0;
  rig->ToggleZoom([&] { ++ended; });
  EXPECT_EQ(used, std::vector<bool>{false});
  Seconds(0.3f);
  rig->ToggleZoom([&] { ++ended; });  // a zoom runs: refused
  EXPECT_EQ(ended, 1) << "the refused press ends at once";
  EXPECT_EQ(used, (std::vector<bool>{false, false})) << "with the unchanged status";
  // The first zoom keeps its own callback: the refused press neither replaces nor cancels it, so
  // the count goes from 1 to 2 only when that zoom finishes.
  Seconds(1);
  EXPECT_EQ(ended, 2);
  EXPECT_FLOAT_EQ(rig->GetZoomFactor(), 3);
}

TEST_F(MainCameraTest, CombatZoomAndZoomDoNotAddUpTheLargerWins) {
  StartPlaying();
  struct Case {
    const char* name;
    float zoom;
    bool combat;
    float expected;
  } const cases[] = {
      {"combat alone", 1, true, 1.5f},
      {"zoomed out in combat", 3, true, 3},
      {"zoomed out, no combat", 3, false, 3},
      {"nothing", 1, false, 1},
  };
  // The cases share one rig and run in order, so each starts from the framing the last one left.
  // In the second, combat is already on and the result is the larger of 3 and 1.5, not their
  // product 4.5.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rig->PlayZoom(0.2f, c.zoom);
    rig->EnableCombatMode(c.combat);
    // Outlasts both the 0.2 s zoom and the 0.5 s combat zoom, so the two have settled before the
    // multiplier is read.
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(rig->GetOffsetMultiplier(), c.expected);
    ExpectNear(CameraPosition(), kSpot + kOffset * c.expected, 1e-3f);
  }
}

TEST_F(MainCameraTest, CombatModeChangesHalfWayContinueFromTheCurrentFraming) {
  StartPlaying();
  rig->EnableCombatMode(true);
  rig->EnableCombatMode(true);  // no restart
  Seconds(0.25f);
  const float halfWay = rig->m_CombatOffsetMultiplier;
  EXPECT_GT(halfWay, 1);
  EXPECT_LT(halfWay, 1.5f);
  rig->EnableCombatMode(false);
  // Read with no frame in between, so it tests what the call itself does to the factor.
  EXPECT_NEAR(rig->m_CombatOffsetMultiplier, halfWay, 0.1f) << "no jump to the full combat factor";
  Seconds(0.6f);
  EXPECT_FLOAT_EQ(rig->m_CombatOffsetMultiplier, 1);
}

TEST_F(MainCameraTest, TheDeskFramingMovesOffsetAndAngleButNotTheFieldOfView) {
  StartPlaying();
  rig->SetDeskCam(true);
  Seconds(0.6f);
  ExpectNear(rig->m_CamOffset, rig->m_DeskOffset, 1e-5f, "desk offset");
  ExpectNear(rig->m_CamRot, rig->m_DeskRot, 1e-5f, "desk angles");
  Frame(kDt);
  // The desk offset replaces the in-game one: (10, 0, 16) + (0, 4, -4) gives (10, 4, 12).
  ExpectNear(CameraPosition(), kSpot + rig->m_DeskOffset, 1e-3f);
  EXPECT_FLOAT_EQ(rig->m_Camera->m_FieldOfView, 50);
  rig->SetDeskCam(false);
  Seconds(0.6f);
  ExpectNear(rig->m_CamOffset, kOffset, 1e-5f, "back to the in-game offset");
  ExpectNear(rig->m_CamRot, rig->m_InGameRot, 1e-5f);
}

TEST_F(MainCameraTest, APanBlocksThePlayerWaitsItsDelaysInGameTimeAndEndsFollowingAgain) {
  StartPlaying();
  eng::Object& origin = world.CreateObject("Origin");
  origin.GetTransform().SetPosition({0, 0, 30});
  eng::Object& target = world.CreateObject("Target");
  target.GetTransform().SetPosition({20, 0, 30});
  world.GetTime().SetScale(0.5f);  // every second of the pan takes two real ones

  rig->PlayPan(&origin, &target, 0.5f, 0.5f, 1, [&] { log.push_back("ended"); });
  // Checked before a frame has run: the player must be blocked inside the call, or he could still
  // act in the frame where the pan begins.
  EXPECT_EQ(log, std::vector<std::string>{"blocked by camera"});
  Seconds(0.9f);  // 0.45 s of game time: the start delay
  Frame(kDt);
  ExpectNear(CameraPosition(), glm::vec3(0, 0, 30) + kOffset, 1e-4f, "at the origin during the start delay");
  Seconds(2.2f);  // 1.6 s: the move is over
  ExpectNear(rig->m_Target, glm::vec3(20, 0, 30), 1e-4f, "at the target");
  Seconds(0.7f);  // 1.95 s: the end delay runs
  EXPECT_EQ(log.size(), 1u);
  Seconds(0.5f);
  // The order matters: the player is released before the callback runs, so the callback finds him
  // unblocked.
  EXPECT_EQ(log, (std::vector<std::string>{"blocked by camera", "unblocked by camera", "ended"}));
  Frame(kDt);
  ExpectNear(CameraPosition(), kSpot + kOffset, 1e-4f, "straight back on the player");
}

TEST_F(MainCameraTest, ZeroDurationsEndOnALaterFrameWithoutNaN) {
  StartPlaying();
  int pan = 0, zoom = 0, scroll = 0;
  // With no duration, progress computed as elapsed time over duration could be 0 / 0, and the NaN
  // would spread into the camera's position.
  rig->PlayPan(ship, player, 0, 0, 0, [&] { ++pan; });
  rig->PlayZoom(0, 2, [&] { ++zoom; });
  rig->m_DeskDuration = 0;
  rig->SetDeskCam(true);
  EXPECT_EQ(pan + zoom, 0) << "never inside the call";
  Frames(4, kDt);
  EXPECT_EQ(pan, 1);
  EXPECT_EQ(zoom, 1);
  EXPECT_FLOAT_EQ(rig->GetZoomFactor(), 2);
  ExpectNear(rig->m_CamOffset, rig->m_DeskOffset, 1e-6f);
  const glm::vec3 p = CameraPosition();
  EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z));
  fsm->CurrentPhase = GamePhase::META_VIEW;
  rig->PlayMetaScrolling(10, 20, 0, 0, eng::Curve::Linear(), [&] { ++scroll; });
  Frames(3, kDt);
  EXPECT_EQ(scroll, 1);
  EXPECT_FLOAT_EQ(rig->m_MetaScrollZ, 20);
}

TEST_F(MainCameraTest, DuringTakeOffTheCameraStaysBetweenGroundAndMaximumHeight) {
  StartPlaying();
  const float heights[] = {-50, 10, 100};
  for (float h : heights) {
    SCOPED_TRACE(h);
    // One frame of GAME puts the camera back on the player, so each height starts from the in-game
    // framing and not from the previous take-off.
    fsm->CurrentPhase = GamePhase::GAME;
    Frame(kDt);
    fsm->CurrentPhase = GamePhase::LAUNCH;
    ship->GetTransform().SetPosition({-10, h, -4});
    for (int i = 0; i < 200; ++i) {
      Frame(kDt);
      // Tested on every frame, since the limits must also hold on the way and not just where the
      // camera settles.
      ASSERT_GE(CameraPosition().y, 0);
      ASSERT_LE(CameraPosition().y, rig->m_MaxYValue);
    }
    // The launch offset adds 5 to the height: -50 gives -45 and is held at 0, 10 gives 15, and 100
    // gives 105 and is held at 40. In z, -4 - 20 gives -24.
    const glm::vec3 wanted(-10, std::clamp(h + 5, 0.f, 40.f), -24);
    ExpectNear(CameraPosition(), wanted, 1e-2f, "settled behind the spaceship");
    EXPECT_FLOAT_EQ(rig->m_Camera->m_FieldOfView, 60);
    const glm::quat launch = eng::QuatFromEuler(rig->m_LaunchRot);
    // A quaternion and its negative are the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(rig->GetCameraObject().GetTransform().Rotation(), launch)), 1, 1e-3f);
  }
}

TEST_F(MainCameraTest, TheMapScrollWaitsItsDelayThenEndsOnTargetWithOneCallback) {
  fsm->CurrentPhase = GamePhase::META_VIEW;
  int ended = 0;
  rig->PlayMetaScrolling(100, 40, 1, 2, eng::Curve::Linear(), [&] { ++ended; });
  Seconds(0.9f);
  EXPECT_FLOAT_EQ(rig->m_MetaScrollZ, 100);
  // The scroll distance is added to the map offset's z: 100 - 10 gives 90, at the offset's height
  // of 20.
  ExpectNear(CameraPosition(), glm::vec3(0, 20, 90), 1e-4f, "placed from the scroll distance");
  Seconds(1.1f);  // one second into the scroll
  // Half of the 2 s scroll covers half of the 60 units, hence 70. One frame moves 1.5 units, so
  // the tolerance of 2 allows a single frame of difference.
  EXPECT_NEAR(rig->m_MetaScrollZ, 70, 2);
  Seconds(1.1f);
  EXPECT_EQ(ended, 1);
  EXPECT_FLOAT_EQ(rig->m_MetaScrollZ, 40);
  Seconds(1);
  EXPECT_EQ(ended, 1);
  ExpectNear(CameraPosition(), glm::vec3(0, 20, 30), 1e-4f);
  EXPECT_FLOAT_EQ(rig->m_Camera->m_FieldOfView, 45);
  EXPECT_FLOAT_EQ(rig->m_OverlayCamera->m_FieldOfView, 45) << "both cameras share the view";
}

TEST_F(MainCameraTest, TheMapBackdropIsCreatedAndKeptUnderTheCameraAtItsHeight) {
  eng::DataLibrary library;
  eng::DataErrors errors;
  rig->m_MetaBackTemplate = library.AddTemplate("MetaBack", R"({"name": "MetaBack"})", errors);
  ASSERT_NE(rig->m_MetaBackTemplate, nullptr) << errors.ToString();
  rig->m_MetaBackHeight = -30;
  StartPlaying();
  fsm->ChangePhase(GamePhase::META_VIEW);
  // No frame has run since the phase change, so the backdrop has to be created within ChangePhase.
  ASSERT_TRUE(rig->m_MetaBack);
  rig->PlayMetaScrolling(80, 50, 0, 1, eng::Curve::Linear());
  // Stops in mid-scroll on purpose. The camera moves 1.5 units per frame, so a backdrop placed
  // from the previous frame's position would miss the 1e-4 tolerance.
  Seconds(0.5f);
  const glm::vec3 cam = CameraPosition();
  ExpectNear(rig->m_MetaBack->GetTransform().Position(), glm::vec3(cam.x, -30, cam.z), 1e-4f);
}

}  // namespace
}  // namespace game
