// The road of one harvest on the shipped first planet: the astronaut cuts trees blow by blow,
// carries the wood to the start bubble, pays its next level chunk by chunk, the bubble grows, the
// breathable area and the living world grow with it, and a restart brings back the grown bubble,
// the paid progress and the carried wood. Also the planet's pictures at the start and after the
// first bubble (build/screenshots/planet1_*.png; with OUTPOST_DOCS_SHOTS set to a folder, half-size
// copies there for the README: scripts/screenshots).
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cstdlib>
#include <filesystem>

#include "engine/data/DataLibrary.h"
#include "engine/platform/Platform.h"
#include "engine/render/Image.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"
#include "game/world/bubbles/BubbleSpot.h"
#include "game/world/bubbles/Circle.h"
#include "game/world/bubbles/CircleManager.h"
#include "game/economy/currency/Currency.h"
#include "game/economy/currency/CurrencyData.h"
#include "engine/physics/TriggerVolume.h"
#include "game/framework/FSMManager.h"
#include "game/economy/grinding/GrindCurrency.h"
#include "game/economy/needs/NeedCurrency.h"
#include "game/player/Player.h"
#include "game/player/PlayerStack.h"
#include "game/framework/DebugView.h"
#include "tests/game/framework/ShippedGameTest.h"
#include "tests/game/framework/OffscreenShot.h"

namespace game {
namespace {

class CoreLoopTest : public testing_support::ShippedGameTest {
 protected:
  void SetUp() override {
    LoadShippedData();
    if (HasFatalFailure()) return;
    wood = data.Find<CurrencyData>("Wood");
    ASSERT_NE(wood, nullptr);
    StartGame();
  }

  void StartGame() {
    ShippedGameTest::StartGame();
    if (HasFatalFailure()) return;
    center = nullptr;
    for (BubbleSpot* spot : world.FindAll<BubbleSpot>())
      if (spot->GetObject().Name() == "CenterBubble") center = spot;
    ASSERT_NE(center, nullptr);
  }

  GrindCurrency* NearestLiveTree() const {
    GrindCurrency* best = nullptr;
    float bestDistance = 1e9f;
    for (GrindCurrency* g : world.FindAll<GrindCurrency>(false)) {
      const float d = glm::distance(g->GetTransform().Position(), player->GetTransform().Position());
      if (g->GetCurrencyData() == wood && g->CanBeGrinded() && d < bestDistance) {
        bestDistance = d;
        best = g;
      }
    }
    return best;
  }

  // Walks over the wood lying around, as a player picks up what a tree dropped.
  void PickUpLooseWood() {
    std::vector<eng::Ref<Currency>> units;
    for (Currency* unit : world.FindAll<Currency>(false)) units.emplace_back(unit);
    for (const eng::Ref<Currency>& ref : units) {
      Currency* unit = ref.Get();
      if (!unit) continue;
      if (unit->m_CurrencyData != wood || unit->IsCollected() || unit->IsPassive() || unit->IsFlying()) continue;
      const eng::TriggerVolume* trigger = unit->m_Trigger.Get();
      if (!trigger || !trigger->IsActiveAndEnabled()) continue;
      player->Teleport(unit->GetTransform().Position());
      for (int i = 0; i < 4; ++i) Frame();
    }
  }

  // Harvests until the astronaut carries `_Amount` wood; counts the stage changes seen.
  int HarvestWood(int _Amount) {
    int blows = 0;
    GrindCurrency* tree = nullptr;
    int stage = -1;
    for (int frame = 0; frame < 60 * 240 && stack->GetCurrencyCount(*wood) < _Amount; ++frame) {
      if (!tree || !tree->CanBeGrinded() || frame % 120 == 119) {
        PickUpLooseWood();
        if (stack->GetCurrencyCount(*wood) >= _Amount) break;
        tree = NearestLiveTree();
        if (!tree) break;
        glm::vec3 away = player->GetTransform().Position() - tree->GetTransform().Position();
        away.y = 0;
        away = glm::length(away) > 0.01f ? glm::normalize(away) : glm::vec3(0, 0, -1);
        player->Teleport(tree->GetTransform().Position() + away * 1.3f);
        stage = tree->GetStepIndex();
      }
      Frame();
      if (tree && tree->GetStepIndex() != stage) {
        ++blows;
        stage = tree->GetStepIndex();
      }
    }
    return blows;
  }

  // Stands on the need until it stops changing; returns how many payments were seen.
  int PayAt(NeedCurrency& _Need, int _Frames) {
    player->Teleport(_Need.GetTransform().Position());
    int payments = 0;
    int last = stack->GetCurrencyCount(*wood);
    for (int frame = 0; frame < _Frames && !_Need.IsValidated(); ++frame) {
      Frame();
      const int now = stack->GetCurrencyCount(*wood);
      if (now < last) ++payments;
      last = now;
    }
    return payments;
  }

  // Fills the start bubble's current need at once and claims the level; returns once it grew.
  void GrowStartBubble() {
    NeedCurrency* need = center->GetNeedCurrency();
    ASSERT_NE(need, nullptr);
    const int level = center->GetInflateLevel();
    player->GiveCurrency(*wood, need->GetCurrencyNeededAmount(*wood));
    PayAt(*need, 60 * 20);
    ASSERT_TRUE(need->IsValidated());
    for (int frame = 0; frame < 60 * 180 && center->GetInflateLevel() == level; ++frame) {
      if (center->CanBeInflated() && center->IsInflatePending()) center->OnInflateButton();
      Frame();
    }
    ASSERT_EQ(center->GetInflateLevel(), level + 1);
    player->Teleport(glm::vec3(0));
    for (int i = 0; i < 240; ++i) Frame();
  }

  // Draws the scene off screen, with a half-size copy for the README when asked for.
  testing_support::OffscreenShot Shoot(const std::string& _Name) {
    testing_support::OffscreenShot shot = testing_support::ShootOffscreen(world, _Name, 60);
    if (shot.image && std::getenv("OUTPOST_DOCS_SHOTS"))
      shot.image->HalfSize().WritePng((std::filesystem::path(std::getenv("OUTPOST_DOCS_SHOTS")) / (_Name + ".png")).string());
    return shot;
  }

  // The share of sampled pixels where grass shows clearly through the fog (green well above red
  // and blue).
  static float GrassShare(const eng::Image& _Image) {
    int grass = 0, total = 0;
    for (int y = 0; y < _Image.height; y += 8)
      for (int x = 0; x < _Image.width; x += 8) {
        const glm::vec4 p = _Image.Pixel(x, y);
        grass += p.y > p.x + 0.12f && p.y > p.z + 0.12f;
        ++total;
      }
    return total ? static_cast<float>(grass) / static_cast<float>(total) : 0.f;
  }

  const CurrencyData* wood = nullptr;
  BubbleSpot* center = nullptr;
};

TEST_F(CoreLoopTest, HarvestPayInflateAndComeBack) {
  ASSERT_GE(center->GetLevelCount(), 3);
  const int startLevel = center->GetInflateLevel();
  NeedCurrency* need = center->GetNeedCurrency();
  ASSERT_NE(need, nullptr) << "the start bubble asks for its next level";
  const int required = need->GetCurrencyNeededAmount(*wood);
  ASSERT_GT(required, 0);
  const float startRadius = center->GetCircle()->GetRadius();
  CircleManager* circles = CircleManager::Instance();
  ASSERT_NE(circles, nullptr);
  const glm::vec3 beyond = center->GetBubblePosition() + glm::vec3(startRadius + 2.f, 0, 0);
  EXPECT_FALSE(circles->IsPositionInside(beyond, 0)) << "fog lies just outside the start bubble";

  // Harvest, blow by blow, more than the level asks.
  const int blows = HarvestWood(required + 3);
  ASSERT_GE(stack->GetCurrencyCount(*wood), required + 3);
  EXPECT_GT(blows, 2) << "trees are cut stage by stage";

  // Pay: chunk by chunk, never more than asked.
  const int carried = stack->GetCurrencyCount(*wood);
  EXPECT_GT(PayAt(*need, 60 * 20), 1) << "paid in several chunks";
  ASSERT_TRUE(need->IsValidated());
  for (int i = 0; i < 60; ++i) Frame();
  EXPECT_EQ(stack->GetCurrencyCount(*wood), carried - required);

  // The level inflates once its countdown (if any) has passed and it is claimed.
  for (int frame = 0; frame < 60 * 180 && center->GetInflateLevel() == startLevel; ++frame) {
    if (center->CanBeInflated() && center->IsInflatePending()) center->OnInflateButton();
    Frame();
  }
  ASSERT_EQ(center->GetInflateLevel(), startLevel + 1);
  for (int i = 0; i < 240; ++i) Frame();
  EXPECT_GT(center->GetCircle()->GetRadius(), startRadius + 1.f);
  EXPECT_TRUE(circles->IsPositionInside(beyond, 0)) << "the fog receded past the old border";

  // Pay part of the next level, then keep the rest of the wood and walk away.
  NeedCurrency* next = center->GetNeedCurrency();
  ASSERT_NE(next, nullptr);
  ASSERT_NE(next, need);
  // (A receiver that appears while the player already pays waits for his next stop, so he walks
  // off to the trees first.)
  HarvestWood(stack->GetCurrencyCount(*wood) + 4);
  PayAt(*next, 60 * 6);
  for (int i = 0; i < 60; ++i) Frame();
  const int paid = next->GetProgression() > 0 ? 1 : 0;
  player->Teleport(player->GetTransform().Position() + glm::vec3(0, 0, -6));
  HarvestWood(stack->GetCurrencyCount(*wood) + 2);
  const int keptWood = stack->GetCurrencyCount(*wood);
  const float nextProgress = next->GetProgression();
  const int level = center->GetInflateLevel();
  EXPECT_EQ(paid, 1) << "part of the next level is paid";

  // A restart restores the grown bubble, the paid progress and the carried wood.
  StartGame();
  EXPECT_EQ(center->GetInflateLevel(), level);
  EXPECT_GT(center->GetCircle()->GetRadius(), startRadius + 1.f);
  ASSERT_NE(center->GetNeedCurrency(), nullptr);
  EXPECT_FLOAT_EQ(center->GetNeedCurrency()->GetProgression(), nextProgress);
  EXPECT_EQ(stack->GetCurrencyCount(*wood), keptWood);
  world.Shutdown();
}

TEST_F(CoreLoopTest, TheDevelopersCurrencyCheatFillsTheBagWithPlanetResources) {
  DebugView* debug = DebugView::Instance();
  ASSERT_NE(debug, nullptr);
  const int before = stack->GetCurrencyCount(*wood);
  debug->OnCheatButton();
  EXPECT_EQ(stack->GetCurrencyCount(*wood), before + 100);
  for (const CurrencyData* kind : stack->GetCurrencyTypes()) {
    if (!kind || kind->IsPlanetResource()) continue;
    EXPECT_EQ(stack->GetCurrencyCount(*kind), 0) << kind->m_SaveKey;
  }
}

TEST_F(CoreLoopTest, PicturesOfThePlanetAtTheStartAndAfterTheFirstBubble) {
  const testing_support::OffscreenShot startShot = Shoot("planet1_start");
  if (startShot.NoContext()) GTEST_SKIP() << "no offscreen GL context here";
  ASSERT_EQ(startShot.status, 0);
  ASSERT_TRUE(startShot.image);
  const eng::Image& start = *startShot.image;
  GrowStartBubble();
  const testing_support::OffscreenShot grownShot = Shoot("planet1_first_bubble");
  ASSERT_TRUE(grownShot.image);
  const eng::Image& grown = *grownShot.image;
  // The grown bubble clears fog from more of the ground.
  EXPECT_GT(GrassShare(grown), GrassShare(start) + 0.03f);
  EXPECT_GT(GrassShare(start), 0.2f) << "the start bubble's island reads as ground";
  world.Shutdown();
}

}  // namespace
}  // namespace game
