// The permanent-bonus choice drawn off screen on a 540 x 960 screen, over the shipped planet 1: the
// panel with its three cards before the free pick, then the chosen card and "Continue". The pictures
// are kept (build/screenshots/perma_choice_*.png) for people to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "game/bonus/BonusManager.h"
#include "game/bonus/perma/PermaBonusView.h"
#include "game/bonus/perma/PermaChoiceButton.h"
#include "tests/game/bonus/perma/PermaChoiceTaps.h"
#include "tests/game/framework/OffscreenShot.h"
#include "tests/game/framework/ShippedGameTest.h"

namespace game {
namespace {

class PermaBonusViewOffscreenTest : public testing_support::ShippedGameTest {
 protected:
  testing_support::OffscreenShot Shoot(const std::string& _Name) {
    testing_support::OffscreenShot shot = testing_support::ShootOffscreen(world, "perma_choice_" + _Name, 40);
    if (shot.image && std::getenv("OUTPOST_DOCS_SHOTS") && _Name == "open")
      shot.image->HalfSize().WritePng((std::filesystem::path(std::getenv("OUTPOST_DOCS_SHOTS")) / "perma_choice.png").string());
    return shot;
  }
  // The panel's own colour, where no card covers it.
  static void ExpectPanel(const eng::Image& _Image) {
    const glm::vec4 p = _Image.Pixel(24, 480);
    EXPECT_NEAR(p.x, 0.85f, 0.06f);
    EXPECT_NEAR(p.y, 0.88f, 0.06f);
    EXPECT_NEAR(p.z, 0.95f, 0.06f);
  }
};

TEST_F(PermaBonusViewOffscreenTest, ThePanelShowsItsCardsThenTheChosenOneAndContinue) {
  LoadShippedData();
  StartGame();
  BonusManager* bonuses = BonusManager::Instance();
  PermaBonusView* view = PermaBonusView::Instance();
  ASSERT_TRUE(bonuses && view);
  bonuses->StartPermaBonusChoice(0, {}, [] {});
  const testing_support::OffscreenShot open = Shoot("open");
  if (open.NoContext()) GTEST_SKIP() << "no offscreen GL context here";
  ASSERT_TRUE(open.image);
  ExpectPanel(*open.image);
  // The first card's header, in the free look's blue.
  const glm::vec4 header = open.image->Pixel(60, 480 - 390 + 214 + 24);
  EXPECT_GT(header.z, header.x + 0.2f) << "a blue header over the first card";

  testing_support::TapThroughPermaBonusChoice();
  Frames(150);  // the stop button shows two seconds after the free pick
  ASSERT_TRUE(view->IsLoseItButtonShown());
  const testing_support::OffscreenShot chosen = Shoot("chosen");
  ASSERT_TRUE(chosen.image);
  ExpectPanel(*chosen.image);
}

}  // namespace
}  // namespace game
