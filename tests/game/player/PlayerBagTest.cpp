// The golden looks of the astronaut's timed bonuses on the shipped first planet: the bag on his
// back and its trail while the golden bag runs, sparks at his hand while the golden tool runs, a
// burst at his feet whenever a bonus is taken or ends. Also a picture of the golden bag
// (build/screenshots/player_golden_bag.png).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "game/bonus/BonusManager.h"
#include "game/bonus/RVBonusData.h"
#include "game/player/PlayerBag.h"
#include "game/player/camera/MainCamera.h"
#include "tests/game/framework/OffscreenShot.h"
#include "tests/game/framework/ShippedGameTest.h"

namespace game {
namespace {

class PlayerBagTest : public testing_support::ShippedGameTest {
 protected:
  void SetUp() override {
    LoadShippedData();
    if (HasFatalFailure()) return;
    StartGame();
    if (HasFatalFailure()) return;
    bag = player->GetObject().GetComponent<PlayerBag>();
    ASSERT_NE(bag, nullptr);
    bonuses = BonusManager::Instance();
    ASSERT_NE(bonuses, nullptr);
    goldenBag = data.Find<RVBonusData>("RV_GoldenBag");
    goldenTool = data.Find<RVBonusData>("RV_GoldenPickaxe");
    chest = data.Find<BonusData>("RV_Chest_Wood");
    ASSERT_TRUE(goldenBag && goldenTool && chest);
  }

  bool BagModelShown() const { return bag->m_BagModel.Get() && bag->m_BagModel.Get()->ActiveInHierarchy(); }
  bool TrailPlaying() const { return bag->m_BagTrailFX.Get() && bag->m_BagTrailFX.Get()->IsPlaying(); }
  bool SparksPlaying() const { return bag->m_PickAxeFX.Get() && bag->m_PickAxeFX.Get()->IsPlaying(); }
  int Bursts() {
    int n = 0;
    for (eng::ParticleSystem* fx : world.FindAll<eng::ParticleSystem>())
      n += fx->GetObject().Name() == "PlayerBonusFX";
    return n;
  }
  void RunSeconds(float _Seconds) { Frames(static_cast<int>(_Seconds * 60) + 1); }

  PlayerBag* bag = nullptr;
  BonusManager* bonuses = nullptr;
  const RVBonusData* goldenBag = nullptr;
  const RVBonusData* goldenTool = nullptr;
  const BonusData* chest = nullptr;
};

TEST_F(PlayerBagTest, NothingGoldenShowsWithoutABonus) {
  ASSERT_TRUE(bag->m_BagModel.Get() && bag->m_BagTrailFX.Get() && bag->m_PickAxeFX.Get() && bag->m_PickUpFX)
      << "the player's bag fields are set in the scene";
  EXPECT_FALSE(BagModelShown());
  EXPECT_FALSE(TrailPlaying());
  EXPECT_FALSE(SparksPlaying());
  RunSeconds(1);  // the particle systems do not start on their own
  EXPECT_FALSE(TrailPlaying());
  EXPECT_FALSE(SparksPlaying());
}

TEST_F(PlayerBagTest, EachTimedBonusShowsItsOwnLookForItsDurationWithABurstAtEachEnd) {
  ASSERT_GT(goldenBag->GetDuration(), 0);
  ASSERT_GT(goldenTool->GetDuration(), 0);
  bonuses->ActivateBonus(*goldenBag);
  EXPECT_TRUE(BagModelShown());
  EXPECT_TRUE(TrailPlaying());
  EXPECT_FALSE(SparksPlaying()) << "the bag does not gild the tool";
  EXPECT_TRUE(stack->IsInfiniteStacking()) << "the look goes with the effect";
  Frames(1);
  EXPECT_EQ(Bursts(), 1);

  bonuses->ActivateBonus(*goldenTool);
  EXPECT_TRUE(SparksPlaying());
  EXPECT_TRUE(BagModelShown()) << "both bonuses show together";
  Frames(1);
  EXPECT_EQ(Bursts(), 2);

  // The burst of the one ending first, then the other's: each look leaves with its own bonus.
  RunSeconds(std::min(goldenBag->GetDuration(), goldenTool->GetDuration()));
  const bool bagEndedFirst = goldenBag->GetDuration() <= goldenTool->GetDuration();
  EXPECT_EQ(BagModelShown(), !bagEndedFirst);
  EXPECT_EQ(SparksPlaying(), bagEndedFirst);
  RunSeconds(std::max(goldenBag->GetDuration(), goldenTool->GetDuration()) - std::min(goldenBag->GetDuration(), goldenTool->GetDuration()));
  EXPECT_FALSE(BagModelShown());
  EXPECT_FALSE(TrailPlaying());
  EXPECT_FALSE(SparksPlaying());
  EXPECT_FALSE(stack->IsInfiniteStacking());
}

TEST_F(PlayerBagTest, AnInstantBonusBurstsWithoutChangingTheLooks) {
  bonuses->ActivateBonus(*chest);
  Frames(1);
  EXPECT_EQ(Bursts(), 1);
  EXPECT_FALSE(BagModelShown());
  EXPECT_FALSE(SparksPlaying());
}

// Golden-yellow pixels (not the orange of the suit's pack) within 30 px of a point of the screen.
int GoldAround(const eng::Image& _Image, const glm::vec2& _Screen) {
  int gold = 0;
  const int cx = static_cast<int>(_Screen.x), cy = _Image.height - 1 - static_cast<int>(_Screen.y);  // rows from the top
  for (int y = cy - 30; y <= cy + 30; ++y)
    for (int x = cx - 30; x <= cx + 30; ++x) {
      const glm::vec4 p = _Image.Pixel(x, y);
      gold += p.x > 0.8f && p.y > 0.75f * p.x && p.z < 0.4f;
    }
  return gold;
}

TEST_F(PlayerBagTest, PictureOfTheGoldenBag) {
  bonuses->ActivateBonus(*goldenBag);
  const testing_support::OffscreenShot shot = testing_support::ShootOffscreen(world, "player_golden_bag", 30);
  if (shot.NoContext()) GTEST_SKIP() << "no offscreen GL context here";
  ASSERT_EQ(shot.status, 0);
  ASSERT_TRUE(shot.image);
  const eng::Camera* camera = MainCamera::Instance()->m_Camera.Get();
  ASSERT_NE(camera, nullptr);
  const glm::vec2 at(camera->WorldToScreenPoint(bag->m_BagModel.Get()->GetTransform().Position()));
  const int gold = GoldAround(*shot.image, at);
  EXPECT_GT(gold, 200) << "no golden bag on the astronaut's back: " << gold << " golden pixels round it";
  world.Shutdown();
}

}  // namespace
}  // namespace game
