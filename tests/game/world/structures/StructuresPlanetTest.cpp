// Planet 1's structures that nobody repairs by hand, on the shipped game: the pond bridge the centre
// bubble's third circle builds (also at once after a restart), the oil well that shows its pump once
// paid (and keeps it), the drone circling the HUB and the jetty's dead look; and pictures of a
// bridge half paid and built (build/screenshots/planet1_bridge_half.png, planet1_bridge_built.png).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <glm/geometric.hpp>

#include "engine/anim/Animator.h"
#include "engine/data/Template.h"
#include "engine/nav/NavBlocker.h"
#include "engine/nav/NavPath.h"
#include "engine/nav/NavSystem.h"
#include "engine/render/MeshRenderer.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/economy/machines/Extractor.h"
#include "game/economy/needs/NeedCurrency.h"
#include "game/framework/FSMManager.h"
#include "game/save/SaveManager.h"
#include "game/world/bubbles/BubbleSpot.h"
#include "game/world/structures/Revivable_Bridge.h"
#include "game/world/structures/Revivable_Exploitable.h"
#include "game/world/structures/Revivable_FishingBridge.h"
#include "game/world/structures/Revivable_FollowPath.h"
#include "game/world/structures/Revivable_NewBridge.h"
#include "tests/game/framework/OffscreenShot.h"
#include "tests/game/framework/ShippedGameTest.h"

namespace game::testing_support {
namespace {

// Plays the shipped game from its start and checks structures of planet 1 through what drives them
// in play: bubble levels, wood carried by the player, a restart of the scene. Tests look objects
// up by name, let game time run in steps of a sixtieth of a second and then read state, animation,
// nav paths or rendered pictures. Restart replaces the scene, so it refreshes the shared player
// and stack, and each test must find its own structures again afterwards.
class StructuresPlanetTest : public ShippedGameTest {
 protected:
  void SetUp() override {
    LoadShippedData();
    // A fatal assertion inside LoadShippedData returns only from that function, so the failure has
    // to be looked for here before the data is used.
    if (HasFatalFailure()) return;
    wood = data.Find<CurrencyData>("Wood");
    ASSERT_NE(wood, nullptr);
    StartGame();
  }
  template <class T>
  T* Named(const std::string& _Name) const {
    for (T* t : world.FindAll<T>(false))
      if (t->GetObject().Name() == _Name) return t;
    return nullptr;
  }
  // Adding a half before the cut rounds to the nearest frame, so 0.6 s gives 36 frames even if the
  // float product lands just below 36.
  void Seconds(float _Seconds) { Frames(static_cast<int>(_Seconds * 60 + 0.5f)); }
  void Restart() {
    ASSERT_TRUE(world.LoadScene("Game"));
    // Waits up to 900 frames, 15 s of play, for the GAME phase; the null test covers frames in
    // which the new scene has no manager yet.
    for (int i = 0; i < 900 && (!FSMManager::Instance() || FSMManager::Instance()->CurrentPhase != GamePhase::GAME); ++i) Frame();
    ASSERT_EQ(FSMManager::Instance()->CurrentPhase, GamePhase::GAME);
    // The player and stack of the old scene are gone, and PayWood would otherwise work on stale
    // pointers.
    player = Player::Instance();
    stack = player->m_Stack.Get();
  }
  // Whether a walker gets from the shore to the far end of the pond bridge's deck.
  eng::NavPathStatus OntoTheDeck(const Revivable_NewBridge& _Bridge) {
    // The path starts 1.4 * 1.6 = 2.24 units from the bridge's origin on the shore side and ends
    // 1.4 units out on the other side.
    const eng::Transform& t = _Bridge.GetObject().GetTransform();
    const glm::vec3 seaward = t.Rotation() * glm::vec3(-1.4f, 0, 0);  // its local +x points at the shore
    eng::NavPath path;
    eng::NavSystem::Of(world).CalculatePath(t.Position() - seaward * 1.6f, t.Position() + seaward, path);
    return path.status;
  }
  void PayWood(Revivable_Exploitable& _Deposit) {
    // Hands over the exact price of the first need only, then stands the player 1.7 units from the
    // deposit and leaves 6 s for the wood to be paid in.
    stack->GiveCurrency(*wood, _Deposit.m_NeedCurrency->GetNeeds().front().GetTotalCount());
    player->Teleport(_Deposit.GetTransform().Position() + glm::vec3(0, 0, -1.7f));
    Seconds(6);
  }

  const CurrencyData* wood = nullptr;
};

TEST_F(StructuresPlanetTest, ThePondBridgeIsBuiltByTheCentreBubblesThirdCircleAndAtOnceAfterARestart) {
  Revivable_NewBridge* bridge = Named<Revivable_NewBridge>("PondBridge");
  BubbleSpot* centre = Named<BubbleSpot>("CenterBubble");
  ASSERT_TRUE(bridge && centre);
  // The index counts from zero: the first LevelUp below reaches circle 1, which must change
  // nothing, and the second reaches circle 2, which builds the bridge.
  ASSERT_EQ(bridge->m_BubbleStepIndex, 2);
  EXPECT_FALSE(bridge->IsRepaired());
  EXPECT_TRUE(bridge->m_Blocker->Enabled());
  EXPECT_EQ(OntoTheDeck(*bridge), eng::NavPathStatus::Partial) << "the unbuilt deck can be walked onto";
  centre->LevelUp();
  Seconds(1);
  EXPECT_FALSE(bridge->IsRepaired()) << "the second circle is not its level";
  centre->LevelUp();
  Frame();
  EXPECT_TRUE(bridge->IsRepaired());
  // The repaired state flips at once, but the blocker stays until the construction has played, so
  // nobody walks onto a deck that is not there yet.
  EXPECT_TRUE(bridge->m_Blocker->Enabled()) << "the deck grows first";
  EXPECT_LT(bridge->m_Animator->NormalizedTime(), 0.5f);
  Seconds(0.6f);
  EXPECT_FALSE(bridge->m_Blocker->Enabled());
  EXPECT_NEAR(bridge->m_Animator->NormalizedTime(), 1.f, 1e-4f);
  EXPECT_EQ(OntoTheDeck(*bridge), eng::NavPathStatus::Complete);

  Restart();
  bridge = Named<Revivable_NewBridge>("PondBridge");
  ASSERT_NE(bridge, nullptr);
  // A single frame is allowed; a replayed construction would still be under way after it, as it
  // was above after one frame.
  Frame();
  EXPECT_TRUE(bridge->IsRepaired());
  EXPECT_FALSE(bridge->m_Blocker->Enabled()) << "built on the first frame of play, no construction replayed";
  EXPECT_NEAR(bridge->m_Animator->NormalizedTime(), 1.f, 1e-4f);
}

TEST_F(StructuresPlanetTest, TheOilWellShowsItsPumpOncePaidAndKeepsItAfterARestart) {
  Revivable_Exploitable* well = Named<Revivable_Exploitable>("Exploitable_OilWell");
  ASSERT_NE(well, nullptr);
  ASSERT_TRUE(well->m_NeedCurrency && well->m_Extractor);
  EXPECT_FALSE(well->m_NeedCurrency->IsEnabled()) << "in the fog it cannot be paid";
  EXPECT_FALSE(well->m_Extractor->GetObject().ActiveSelf());
  well->Revive(false);
  EXPECT_TRUE(well->m_NeedCurrency->IsEnabled());
  PayWood(*well);
  EXPECT_TRUE(well->IsExploited());
  EXPECT_TRUE(well->m_Extractor->GetObject().ActiveSelf());
  EXPECT_TRUE(well->m_Extractor->IsUnlockedLook());
  EXPECT_FALSE(well->m_NeedCurrency->IsEnabled());
  // The value 1 is what marks the well as exploited in the save; the next test relies on other
  // values not counting.
  EXPECT_EQ(SaveManager::Instance()->GetObjectState(Revivable_Exploitable::c_SaveKey, well->GetObject(), false), 1);

  Restart();
  well = Named<Revivable_Exploitable>("Exploitable_OilWell");
  ASSERT_NE(well, nullptr);
  EXPECT_TRUE(well->IsExploited());
  EXPECT_TRUE(well->m_Extractor->GetObject().ActiveSelf());
  EXPECT_FALSE(well->m_NeedCurrency->IsEnabled());
}

TEST_F(StructuresPlanetTest, ASavedExploitedValueOtherThanOneReadsAsNotDone) {
  Revivable_Exploitable* well = Named<Revivable_Exploitable>("Exploitable_OilWell");
  ASSERT_NE(well, nullptr);
  // One value just above the valid one, one negative and one far out of range.
  for (int saved : {2, -1, 99}) {
    SCOPED_TRACE(saved);
    SaveManager::Instance()->SetObjectState(Revivable_Exploitable::c_SaveKey, well->GetObject(), false, saved);
    // Init runs again on the same well to make it read the value just stored; being started as
    // revived is what lets its price be paid.
    well->Init(true);
    EXPECT_FALSE(well->IsExploited());
    EXPECT_FALSE(well->m_Extractor->GetObject().ActiveSelf());
    EXPECT_TRUE(well->m_NeedCurrency->IsEnabled()) << "it can still be paid";
  }
}

TEST_F(StructuresPlanetTest, TheDroneCirclesTheHubAboveItForEver) {
  Revivable_FollowPath* drone = Named<Revivable_FollowPath>("Drone_HUB");
  ASSERT_NE(drone, nullptr);
  ASSERT_TRUE(drone->IsRevived()) << "the start bubble covers the HUB";
  ASSERT_TRUE(drone->IsMoving());
  // The drone's own object stays at the centre of the ring and only its model moves, so this
  // position serves as the hub.
  const glm::vec3 hub = drone->GetTransform().Position();
  const eng::Transform& model = drone->m_ModelTr->GetTransform();
  const float length = drone->m_Path.GetLength();
  EXPECT_GT(length, 16.f);
  glm::vec3 last = model.Position();
  float travelled = 0;
  // Longer than a lap: it goes round and on, at its height, never far from its ring.
  for (int i = 0; i < 60 * 16; ++i) {
    Frame();
    const glm::vec3 at = model.Position();
    // Adds up the straight steps between frames, which come out slightly shorter than the curve;
    // the tolerance of 1 unit below takes that in.
    travelled += glm::length(at - last);
    last = at;
    ASSERT_NEAR(at.y, hub.y + drone->m_Height, 1e-3f);
    const float fromHub = glm::length(glm::vec2(at.x - hub.x, at.z - hub.z));
    ASSERT_GT(fromHub, 2.f);
    ASSERT_LT(fromHub, 3.5f);
  }
  EXPECT_NEAR(travelled, 16 * drone->m_Speed, 1.f);
  EXPECT_GT(travelled, length) << "a whole lap and more";
}

TEST_F(StructuresPlanetTest, TheJettyShowsItsDeadLookUntilItsBubbleComes) {
  Revivable_FishingBridge* jetty = Named<Revivable_FishingBridge>("FishingJetty");
  ASSERT_NE(jetty, nullptr);
  ASSERT_FALSE(jetty->IsRevived());
  auto* deck = jetty->GetObject().GetComponentInChildren<eng::MeshRenderer>(false);
  ASSERT_NE(deck, nullptr);
  // Taken before the revival, as the reference for both comparisons below.
  const auto dead = deck->SharedMaterials().at(0);
  jetty->Revive(true);
  Frame();
  EXPECT_NE(deck->SharedMaterials().at(0), dead) << "the revival changes the look";
  // A new jetty's dead look is the one it showed before.
  auto* fresh = world.Instantiate(*data.FindTemplate("fishing_jetty"), glm::vec3(0), glm::quat(1, 0, 0, 0));
  Frame();
  // Compares with the material itself, so this also fails if the revival had altered what new
  // jetties share.
  EXPECT_EQ(fresh->GetComponentInChildren<eng::MeshRenderer>(false)->SharedMaterials().at(0), dead);
}

TEST_F(StructuresPlanetTest, PicturesOfABridgeHalfPaidAndBuilt) {
  Revivable_Bridge* bridge = Named<Revivable_Bridge>("EastBridge");
  ASSERT_NE(bridge, nullptr);
  for (const char* name : {"EastCloseBubble", "EastFarBubble"}) Named<BubbleSpot>(name)->Inflate();
  bridge->Revive(true);
  Seconds(3);
  NeedCurrency* need = bridge->m_NeedCurrency.Get();
  const int price = need->GetNeeds().front().GetTotalCount();
  // Integer halves: a price of 25 is paid as 12 now and 13 later, so the two payments always add
  // up to the full price.
  stack->GiveCurrency(*wood, price / 2);
  player->Teleport(bridge->GetTransform().Position() + glm::vec3(-3.2f, 0, -1.4f));
  Seconds(5);
  ASSERT_NEAR(need->GetProgression(), 0.5f, 0.05f);
  // Both pictures are taken with the player on this same spot, away from the place of payment, so
  // that the bridge is what differs between them.
  player->Teleport(bridge->GetTransform().Position() + glm::vec3(-4.5f, 0, -3.5f));
  Seconds(1);
  const OffscreenShot half = ShootOffscreen(world, "planet1_bridge_half", 1);
  // Skipping leaves the test here, so without a GL context the second payment is not checked
  // either.
  if (half.NoContext()) GTEST_SKIP() << "no GL context on this machine";
  ASSERT_EQ(half.status, 0);
  stack->GiveCurrency(*wood, price - price / 2);
  player->Teleport(bridge->GetTransform().Position() + glm::vec3(-3.2f, 0, -1.4f));
  Seconds(5);
  ASSERT_TRUE(bridge->IsRepaired());
  player->Teleport(bridge->GetTransform().Position() + glm::vec3(-4.5f, 0, -3.5f));
  Seconds(2);
  const OffscreenShot built = ShootOffscreen(world, "planet1_bridge_built", 1);
  ASSERT_EQ(built.status, 0);
  ASSERT_TRUE(half.image && built.image);
  // The built deck covers water the half one left open: the pictures differ where it stands.
  int changed = 0;
  // Samples every second pixel both ways, a quarter of the picture, and counts those whose colour
  // moved by more than 0.1; 400 samples stand for about 1600 pixels.
  for (int y = 0; y < built.image->height; y += 2)
    for (int x = 0; x < built.image->width; x += 2)
      changed += glm::length(glm::vec3(built.image->Pixel(x, y)) - glm::vec3(half.image->Pixel(x, y))) > 0.1f;
  EXPECT_GT(changed, 400);
  if (std::getenv("OUTPOST_DOCS_SHOTS")) {
    const std::filesystem::path docs(std::getenv("OUTPOST_DOCS_SHOTS"));
    half.image->HalfSize().WritePng((docs / "planet1_bridge_half.png").string());
    built.image->HalfSize().WritePng((docs / "planet1_bridge_built.png").string());
  }
}

}  // namespace
}  // namespace game::testing_support
