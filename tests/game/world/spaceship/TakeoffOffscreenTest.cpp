// The take-off of planet 1's ship on screen: parked and repaired it shows no flame; half a second
// after LAUNCH the engines light, a flame and smoke stream from under the ship and it climbs away
// (build/screenshots/spaceship_takeoff_*.png; with OUTPOST_DOCS_SHOTS set, a half-size copy of the
// climb there for the README: scripts/screenshots).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "game/economy/needs/NeedCurrency.h"
#include "game/framework/FSMManager.h"
#include "game/world/level/ILevelWorker.h"
#include "game/world/spaceship/Revivable_NewSpaceship.h"
#include "tests/game/bonus/perma/PermaChoiceTaps.h"
#include "tests/game/framework/OffscreenShot.h"
#include "tests/game/framework/ShippedGameTest.h"

namespace game {
namespace {

class TakeoffOffscreenTest : public testing_support::ShippedGameTest {
 protected:
  void SetUp() override {
    LoadShippedData();
    StartGame();
  }

  static bool InPhase(GamePhase _Phase) { return FSMManager::Instance()->CurrentPhase == _Phase; }

  // Bright yellow pixels between the top bar and the gauges: the engine flame (the ship's orange
  // parts are far less yellow).
  static int FlamePixels(const eng::Image& _Image) {
    int n = 0;
    for (int y = _Image.height * 15 / 100; y < _Image.height * 80 / 100; y += 2)
      for (int x = 0; x < _Image.width; x += 2) {
        const glm::vec4 p = _Image.Pixel(x, y);
        n += p.x > 0.9f && p.y > 0.72f && p.z < 0.7f && p.x - p.z > 0.3f;
      }
    return n;
  }

  testing_support::OffscreenShot Shoot(const std::string& _Name) {
    testing_support::OffscreenShot shot = testing_support::ShootOffscreen(world, _Name, 1);
    if (shot.image && std::getenv("OUTPOST_DOCS_SHOTS") && _Name == "spaceship_takeoff_climb")
      shot.image->HalfSize().WritePng((std::filesystem::path(std::getenv("OUTPOST_DOCS_SHOTS")) / "spaceship_takeoff.png").string());
    return shot;
  }
};

TEST_F(TakeoffOffscreenTest, TheShipClimbsAwayOnAFlame) {
  Revivable_NewSpaceship* ship = world.FindFirst<Revivable_NewSpaceship>(false);
  ASSERT_NE(ship, nullptr);
  eng::Object* flame = world.Find(ship->GetObject().Path() + "/Model/Engine/Flame");
  ASSERT_NE(flame, nullptr);
  // The hours of play before it: the ship revived and paid, every worker rescued.
  ship->Revive(false);
  for (ILevelWorker* worker : world.FindAll<ILevelWorker>()) worker->GetReviveNotification().Emit(true, false);
  for (int step = 0; step < static_cast<int>(ship->m_Steps.size()); ++step) {
    for (int i = 0; i < 60 * 8 && (ship->GetStep() != step || ship->IsChoicePending()); ++i) {
      testing_support::TapThroughPermaBonusChoice();
      Frame();
    }
    NeedCurrency* need = ship->GetStepNeeds(step);
    ASSERT_TRUE(need && need->IsEnabled());
    for (const NeedCurrency::Need& n : need->GetNeeds()) const_cast<NeedCurrency::Need&>(n).SetGivenCount(n.GetTotalCount());
    need->CheckValidated();
  }
  for (int i = 0; i < 60 * 20 && !InPhase(GamePhase::LAUNCH); ++i) {
    testing_support::TapThroughPermaBonusChoice();  // the last step's choice
    Frame();
  }
  ASSERT_TRUE(InPhase(GamePhase::LAUNCH)) << "the astronaut boarded";
  const float ground = ship->GetObject().GetTransform().Position().y;
  EXPECT_FALSE(flame->ActiveInHierarchy()) << "the engines are still cold";

  const testing_support::OffscreenShot parked = Shoot("spaceship_takeoff_parked");
  if (parked.NoContext()) GTEST_SKIP() << "no GL context on this machine";
  ASSERT_TRUE(parked.image);
  Frames(120);  // 2 s: half a second on the pad, then well into the climb
  EXPECT_TRUE(flame->ActiveInHierarchy()) << "the engines light with the trigger \"End\"";
  const testing_support::OffscreenShot climb = Shoot("spaceship_takeoff_climb");
  ASSERT_TRUE(climb.image);
  const float height = ship->GetObject().GetTransform().Position().y - ground;
  EXPECT_GT(height, 1.f) << "well off the ground";
  EXPECT_LT(height, ship->m_TakeoffHeight) << "and still climbing";
  EXPECT_GT(FlamePixels(*climb.image), FlamePixels(*parked.image) + 150) << "a flame streams from under the ship";
}

}  // namespace
}  // namespace game
