// The harvest offers on the shipped first planet, end to end: with the golden chance forced, a
// blow on a tree flies the golden bag and the golden tool in beside the astronaut; an advert closed
// early pays nothing, a watched one gilds the tool, with its line in the top bar and its sparks at
// the astronaut's hand, until its time is up.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "game/bonus/BonusManager.h"
#include "game/bonus/RVBonus.h"
#include "game/bonus/RVBonusData.h"
#include "game/economy/currency/CurrencyData.h"
#include "engine/ui/Button.h"
#include "game/economy/grinding/GrindCurrency.h"
#include "game/framework/feedback/effects/ButtonUI.h"
#include "game/missions/ui/ProgressionView.h"
#include "game/player/PlayerBag.h"
#include "tests/game/framework/ShippedGameTest.h"

namespace game {
namespace {

using services::AdOutcome;

class BonusPlanetTest : public testing_support::ShippedGameTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(data.Load(std::string(OUTPOST_SOURCE_DIR) + "/data")) << data.Errors().ToString();
    // Any load in the bag is enough, and every harvest rolls the golden offers.
    InstallServices({"F_RV_BAGTHRESHOLD_GOLDENBONUS=0", "F_RV_PROBAPROC_GOLDENBONUS=1"});
    data.Install(world);
    eng::Input::Of(world);
    eng::ui::UiSystem::Of(world);
    StartGame();
    if (HasFatalFailure()) return;
    goldenTool = data.Find<RVBonusData>("RV_GoldenPickaxe");
    const CurrencyData* wood = data.Find<CurrencyData>("Wood");
    const CurrencyData* ticket = data.Find<CurrencyData>("RVTicket");
    ASSERT_TRUE(goldenTool && wood && ticket);
    stack->SpendCurrency(*ticket, stack->GetCurrencyCount(*ticket));  // a video pays
    stack->GiveCurrency(*wood, 2);
    bonuses = BonusManager::Instance();
    ASSERT_NE(bonuses, nullptr);
    bonuses->SetRandomSource([] { return 0.1f; });  // every roll wins, and a golden roll gives both
  }

  RVBonus* Offer(const BonusData& _Data) {
    for (RVBonus* bonus : world.FindAll<RVBonus>())
      if (bonus->m_Data == &_Data) return bonus;
    return nullptr;
  }
  // A blow on the nearest tree, as the tool's hit reports it.
  void HarvestOnce() {
    std::vector<GrindCurrency*> trees = world.FindAll<GrindCurrency>();
    ASSERT_FALSE(trees.empty());
    bonuses->OnGrindCurrency(*trees.front());
  }
  // Two taps on the offer's button in one frame, as two fingers would give.
  void DoubleTap(RVBonus& _Offer) {
    ButtonUI* ui = _Offer.m_Button.Get();
    eng::ui::Button* button = ui ? ui->m_Button.Get() : nullptr;
    ASSERT_NE(button, nullptr);
    button->OnClick().Emit();
    button->OnClick().Emit();
  }
  int Requests(const BonusData& _Data) const {
    const auto* rv = dynamic_cast<const RVBonusData*>(&_Data);
    int n = 0;
    for (const services::AdRequest& request : adPresenter->Requests()) n += rv && request.placementName == rv->m_RVName;
    return n;
  }
  bool Sparks() const {
    const PlayerBag* bag = player->GetObject().GetComponent<PlayerBag>();
    return bag && bag->m_PickAxeFX.Get() && bag->m_PickAxeFX.Get()->IsPlaying();
  }

  BonusManager* bonuses = nullptr;
  const RVBonusData* goldenTool = nullptr;
};

TEST_F(BonusPlanetTest, AForcedGoldenRollGivesAGoldenToolForAWatchedAdvertOnly) {
  HarvestOnce();
  Frames(90);  // the offers' flight
  RVBonus* offer = Offer(*goldenTool);
  ASSERT_NE(offer, nullptr) << "the golden tool is offered";
  EXPECT_NE(Offer(*bonuses->m_GoldenBagRVBonus), nullptr) << "beside the golden bag";

  adPresenter->QueueOutcome(AdOutcome::ClosedEarly);
  DoubleTap(*offer);
  EXPECT_EQ(Requests(*goldenTool), 1) << "two taps in one frame make one request";
  Frames(3);
  EXPECT_FALSE(player->IsGoldenTool()) << "closed early: nothing";
  ASSERT_EQ(Offer(*goldenTool), offer) << "and the offer stays";

  DoubleTap(*offer);
  EXPECT_EQ(Requests(*goldenTool), 2);
  Frames(3);
  EXPECT_TRUE(player->IsGoldenTool());
  EXPECT_EQ(Offer(*goldenTool), nullptr);
  ProgressionView* view = ProgressionView::Instance();
  ASSERT_NE(view, nullptr);
  EXPECT_NE(view->GetBonusLine(*goldenTool), nullptr) << "its line with the time left in the top bar";
  EXPECT_TRUE(Sparks());

  Frames(static_cast<int>(goldenTool->GetDuration() * 60) + 2);
  EXPECT_FALSE(player->IsGoldenTool());
  EXPECT_EQ(view->GetBonusLine(*goldenTool), nullptr);
  EXPECT_FALSE(Sparks());
}

}  // namespace
}  // namespace game
