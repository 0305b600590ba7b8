// The asteroid on the shipped first planet: sent across the screen with a pack of wood the start
// bubble needs, tapped where the camera shows it, paid with a ticket first, else a rewarded video.
#include "game/bonus/BonusCurrencyPack.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/bonus/BonusManager.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/player/camera/MainCamera.h"
#include "tests/game/framework/ShippedGameTest.h"

namespace game {
namespace {

using services::AdOutcome;

// SetUp leaves one asteroid in flight, no tickets in the stack and the wood count noted, so a test
// only has to choose how the asteroid is paid for.
class BonusCurrencyPackTest : public testing_support::ShippedGameTest {
 protected:
  void SetUp() override {
    LoadShippedData();
    // A fatal assertion inside a helper returns from that helper only, so SetUp has to check and
    // stop by itself before it uses what was not loaded.
    if (HasFatalFailure()) return;
    wood = data.Find<CurrencyData>("Wood");
    ticket = data.Find<CurrencyData>("RVTicket");
    ASSERT_TRUE(wood && ticket);
    StartGame();
    if (HasFatalFailure()) return;
    // Any ticket left from the start would be spent in place of a video, so the tests begin with
    // none and give their own.
    stack->SpendCurrency(*ticket, stack->GetCurrencyCount(*ticket));
    ASSERT_TRUE(BonusManager::Instance() && BonusManager::Instance()->SpawnCurrencyPack());
    pack = Pack();
    ASSERT_NE(pack, nullptr);
    ASSERT_EQ(pack->GetCurrencyType(), wood) << "the start bubble needs wood";
    amount = pack->GetCurrencyAmount();
    ASSERT_GT(amount, 0);
    // Payments are measured against this count, so the tests hold whatever wood the game starts
    // with.
    woodBefore = Wood();
    Frames(30);  // well on the screen
    ASSERT_TRUE(Pack() && pack->IsTravelling());
  }

  // Gives null for no pack and also for several. A comparison with the pack from SetUp therefore
  // proves as well that no second one has appeared.
  BonusCurrencyPack* Pack() {
    const std::vector<BonusCurrencyPack*> packs = world.FindAll<BonusCurrencyPack>();
    return packs.size() == 1 ? packs.front() : nullptr;
  }
  int Wood() const { return stack->GetCurrencyCount(*wood); }
  int Tickets() const { return stack->GetCurrencyCount(*ticket); }

  // A tap at a screen point, delivered in the next frame.
  void TapAt(const glm::vec2& _Screen) {
    eng::Input& input = eng::Input::Of(world);
    // Press and release go into separate frames, so one tap moves the game on by two frames.
    input.Queue({eng::PointerEvent::Kind::Down, _Screen, 1, true});
    Frame();
    input.Queue({eng::PointerEvent::Kind::Up, _Screen, 1, true});
    Frame();
  }
  // Worked out from the pack's present position at each call, because a travelling pack has left
  // any point saved earlier. The pack must still exist.
  glm::vec2 PackOnScreen() const {
    const eng::Camera* camera = MainCamera::Instance()->m_Camera.Get();
    return glm::vec2(camera->WorldToScreenPoint(pack->GetTransform().Position()));
  }
  int AsteroidRequests() const {
    int n = 0;
    // The comparison adds 1 for a match and 0 otherwise, so adverts asked for by other placements
    // are not counted.
    for (const services::AdRequest& request : adPresenter->Requests()) n += request.placementName == "Asteroid_Wood";
    return n;
  }

  const CurrencyData* wood = nullptr;
  const CurrencyData* ticket = nullptr;
  BonusCurrencyPack* pack = nullptr;
  int amount = 0;
  int woodBefore = 0;
};

TEST_F(BonusCurrencyPackTest, ATicketIsSpentAndPaysThePackWithoutAVideo) {
  stack->GiveCurrency(*ticket, 2);
  Frame();  // the asteroid shows the ticket
  TapAt(PackOnScreen());
  EXPECT_EQ(Tickets(), 1) << "one ticket, spent even though the reward takes the asteroid away";
  EXPECT_EQ(Wood(), woodBefore + amount);
  EXPECT_EQ(AsteroidRequests(), 0) << "no video for a ticket";
  Frames(2);
  EXPECT_EQ(Pack(), nullptr);
  EXPECT_EQ(Wood(), woodBefore + amount) << "paid once";
}

TEST_F(BonusCurrencyPackTest, AWatchedVideoPaysOnceEvenWhenTappedAgainMeanwhile) {
  // While holding, the video stays open until Complete is called, which leaves time for the second
  // tap.
  adPresenter->SetHolding(true);
  TapAt(PackOnScreen());
  ASSERT_EQ(AsteroidRequests(), 1);
  ASSERT_TRUE(Pack());
  EXPECT_FALSE(pack->IsTravelling()) << "it waits where it was tapped";
  TapAt(PackOnScreen());  // a second tap while the video shows asks nothing more of the player
  ASSERT_TRUE(adPresenter->Complete(AdOutcome::Finished));
  Frames(3);
  EXPECT_EQ(Wood(), woodBefore + amount);
  EXPECT_EQ(Pack(), nullptr);
  // False means that no request is waiting: the second tap left none behind that could pay again.
  EXPECT_FALSE(adPresenter->Complete(AdOutcome::Finished));
  Frames(3);
  EXPECT_EQ(Wood(), woodBefore + amount);
}

TEST_F(BonusCurrencyPackTest, AClosedVideoPaysNothingAndTheStoppedAsteroidCanBeTappedAgain) {
  // One outcome is queued for two videos. The second request finds the queue empty and is expected
  // to pay.
  adPresenter->QueueOutcome(AdOutcome::ClosedEarly);
  TapAt(PackOnScreen());
  Frames(3);
  EXPECT_EQ(Wood(), woodBefore);
  ASSERT_EQ(Pack(), pack) << "closed early: the asteroid stays";
  EXPECT_FALSE(pack->IsTravelling());
  TapAt(PackOnScreen());
  Frames(3);
  EXPECT_EQ(AsteroidRequests(), 2);
  EXPECT_EQ(Wood(), woodBefore + amount);
}

TEST_F(BonusCurrencyPackTest, ATapBesideItAsksNothingAndItFliesOn) {
  const glm::vec2 at = PackOnScreen();
  // With a ticket in hand a tap wrongly taken as a hit would show at once, as a spent ticket and
  // added wood.
  stack->GiveCurrency(*ticket, 1);
  Frame();
  // Moves the tap 200 sideways, to the left from the right part of the screen and to the right
  // otherwise: x 300 gives 100, x 200 gives 400.
  TapAt(at + glm::vec2(at.x > 270 ? -200 : 200, 0));
  EXPECT_EQ(Tickets(), 1);
  EXPECT_EQ(AsteroidRequests(), 0);
  EXPECT_EQ(Wood(), woodBefore);
  ASSERT_EQ(Pack(), pack);
  EXPECT_TRUE(pack->IsTravelling());
}

}  // namespace
}  // namespace game
