// Vibrations: one a frame, the strongest due first, requests within a strength's interval merged,
// and the player's setting dropping requests.
#include <gtest/gtest.h>

#include "engine/device/RecordingDeviceHost.h"
#include "game/framework/feedback/haptics/HapticManager.h"
#include "game/save/SaveManager.h"
#include "tests/game/framework/GameTestSupport.h"

namespace game {
namespace {

using eng::device::HapticImpact;

// Runs a HapticManager in a small world beside a SaveManager, steps it in frames of fixed length
// and reads the vibrations the recording host has received. A request by itself plays nothing; a
// vibration shows up in a later Frame, so the tests request, step and then look. The list of
// vibrations is never cleared within a test, so sizes are compared with what was there before.
class HapticManagerTest : public testing_support::GameTest {
 protected:
  // Frames of 0.05 s; the intervals are 0.1 s (light) and 0.3 s (heavy).
  static constexpr float dt = 0.05f;
  void SetUp() override {
    // The batch lasts to the end of SetUp, so the save manager and both intervals are in place
    // when it closes.
    eng::World::CreationBatch batch(world);
    eng::Object& managers = world.CreateObject("Managers");
    managers.AddComponent<SaveManager>();
    haptics = &world.CreateObject("Haptics").AddComponent<HapticManager>();
    haptics->m_MinLightFrequency = 0.1f;
    haptics->m_MinHardFrequency = 0.3f;
  }
  ~HapticManagerTest() override { world.Shutdown(); }
  // Returns the host's own list, not a copy, so it shows new vibrations at each call.
  const std::vector<HapticImpact>& Felt() const {
    return static_cast<eng::device::RecordingDeviceHost&>(device.Host()).Vibrations();
  }
  // Runs until the game clock passes `_Seconds`.
  void RunTo(double _Seconds) {
    while (world.GetTime().Now() < _Seconds - 1e-6) Frame(dt);
  }

  HapticManager* haptics = nullptr;
};

TEST_F(HapticManagerTest, LightRequestsWithinTheIntervalMergeIntoOneOnTheFirstFrameAfterIt) {
  RunTo(1.0);
  haptics->PlayLightHaptic();
  Frame(dt);
  ASSERT_EQ(Felt().size(), 1u);
  const double first = world.GetTime().Now();
  int frames = 0;
  // Asks again before every frame. The limit of 20 frames ends the loop if the second vibration
  // never comes.
  while (Felt().size() == 1 && frames < 20) {
    haptics->PlayLightHaptic();
    Frame(dt);
    ++frames;
  }
  ASSERT_EQ(Felt().size(), 2u);
  // With steps of 0.05 s the second vibration is due 0.10 or 0.15 s after the first, depending on
  // how the sums round; both lie within the bounds.
  const double gap = world.GetTime().Now() - first;
  EXPECT_GT(gap, 0.1 - 1e-6);
  EXPECT_LT(gap, 0.1 + dt + 1e-6) << "the merged request plays on the first frame the interval allows";
  // Ten frames are 0.5 s, five light intervals, so a request still waiting would have played by
  // now.
  Frames(10, dt);
  EXPECT_EQ(Felt().size(), 2u) << "no request is left over";
}

TEST_F(HapticManagerTest, HardAndLightInOneFrameHardFirstLightOnALaterFrame) {
  RunTo(1.0);
  haptics->PlayHardHaptic();
  haptics->PlayLightHaptic();
  Frame(dt);
  EXPECT_EQ(Felt(), std::vector<HapticImpact>{HapticImpact::Heavy}) << "one vibration a frame";
  // The light one plays 0.05 s after the heavy one, well inside the heavy interval of 0.3 s: a
  // strength's interval does not hold back the other strength.
  Frame(dt);
  EXPECT_EQ(Felt(), (std::vector<HapticImpact>{HapticImpact::Heavy, HapticImpact::Light}));
}

TEST_F(HapticManagerTest, WithVibrationOffRequestsAndPendingOnesAreDropped) {
  RunTo(1.0);
  haptics->PlayLightHaptic();
  Frame(dt);
  haptics->PlayLightHaptic();  // waits for its interval
  haptics->CanPlayHaptic(false);
  haptics->PlayLightHaptic();  // clears the pending one
  haptics->PlayHardHaptic();
  // One second is longer than both intervals, so a request that had merely been delayed would show
  // up here.
  Frames(20, dt);
  EXPECT_EQ(Felt().size(), 1u);
  haptics->CanPlayHaptic(true);
  haptics->PlayHardHaptic();
  Frame(dt);
  EXPECT_EQ(Felt().back(), HapticImpact::Heavy);
}

TEST_F(HapticManagerTest, TheSavedSettingIsTakenWhenFirstActive) {
  SaveManager::Instance()->SetVibrationEnabled(false);
  eng::Object& other = world.CreateObject("More");
  // The manager from SetUp is destroyed and a frame is run before the new one is added, so the new
  // one starts after the setting was saved.
  world.Destroy(haptics->GetObject());
  Frame(dt);
  HapticManager& fresh = other.AddComponent<HapticManager>();
  Frame(dt);
  EXPECT_FALSE(fresh.GetCanPlayHaptic());
}

}  // namespace
}  // namespace game
