#include "game/player/PlayerUI.h"

#include "game/framework/FSMManager.h"
#include "game/framework/helpers/CurrencyStr.h"
#include "tests/game/player/PlayerStackTestSupport.h"

namespace game {
namespace {

class PlayerUITest : public testing_support::PlayerStackTest {};

// The bag bar's text and full marker: "load/capacity", the bare load for an infinite bag, and the
// marker only for a full bag that is not infinite.
TEST_F(PlayerUITest, BagCounterTextAndFullMarker) {
  Build();
  struct Row {
    int amount, max;
    bool infinite, full;
    std::string text;
    bool marker;
  };
  const std::vector<Row> rows = {
      {12, 40, false, false, "12/40", false},
      {40, 40, false, true, "40/40", true},
      {0, 0, false, true, "0/0", true},
      {1234, 40, true, true, CurrencyStr::Format(1234), false},
      {7, 1500, false, false, "7/" + CurrencyStr::Format(1500), false},
  };
  for (const Row& row : rows) {
    ui->SetBagCounter(row.amount, row.max, row.infinite, row.full);
    EXPECT_EQ(bagText->GetText(), row.text);
    EXPECT_EQ(bagAlert->ActiveSelf(), row.marker) << row.text;
    EXPECT_EQ(ui->IsBagMax(), row.full) << row.text;
  }
}

// The stack keeps the bag bar up to date and shows it on every change of a kind that takes room;
// an infinite bag shows the bare count and never the marker.
TEST_F(PlayerUITest, TheStackDrivesTheBagBar) {
  Build();
  stack->SetMaxCapacity(3);
  EXPECT_EQ(bagText->GetText(), "0/3");
  stack->GiveCurrency(*wood, 2);
  EXPECT_EQ(bagText->GetText(), "2/3");
  EXPECT_FALSE(bagAlert->ActiveSelf());
  stack->GiveCurrency(*gold, 1);
  EXPECT_EQ(bagText->GetText(), "3/3");
  EXPECT_TRUE(bagAlert->ActiveSelf());
  stack->SetInfiniteStacking(true, false);
  EXPECT_EQ(bagText->GetText(), "3");
  EXPECT_FALSE(bagAlert->ActiveSelf());
  stack->GiveCurrency(*wood, 5);
  EXPECT_EQ(bagText->GetText(), "8");
}

// The bars fade in on demand, fade out a delay after the last reason to show them, and a full bag
// keeps its bar up.
TEST_F(PlayerUITest, BarsFadeInAndOutAndAFullBagStaysVisible) {
  Build(false);
  EXPECT_FLOAT_EQ(lifeGroup->m_Alpha, 0);
  EXPECT_FLOAT_EQ(bagGroup->m_Alpha, 0);
  stack->SetMaxCapacity(10);  // the bag's capacity arrives: its bar shows

  ui->SetLifeVisible();
  RunSeconds(0.05f);
  EXPECT_GT(lifeGroup->m_Alpha, 0.1f);
  EXPECT_LT(lifeGroup->m_Alpha, 0.9f);
  RunSeconds(0.1f);
  EXPECT_FLOAT_EQ(lifeGroup->m_Alpha, 1);
  EXPECT_FLOAT_EQ(bagGroup->m_Alpha, 1);

  // Asked again before the delay ran out: it stays up from then on.
  RunSeconds(0.6f);
  ui->SetLifeVisible();
  RunSeconds(0.6f);
  EXPECT_TRUE(ui->IsLifeVisible());
  EXPECT_FALSE(ui->IsBagVisible());
  RunSeconds(0.2f);
  EXPECT_FLOAT_EQ(bagGroup->m_Alpha, 0);
  RunSeconds(0.6f);
  EXPECT_FALSE(ui->IsLifeVisible());
  EXPECT_FLOAT_EQ(lifeGroup->m_Alpha, 0);

  ui->SetBagCounter(10, 10, false, true);
  ui->SetBagVisible();
  RunSeconds(3);
  EXPECT_TRUE(ui->IsBagVisible());
  EXPECT_FLOAT_EQ(bagGroup->m_Alpha, 1);
  ui->SetBagCounter(9, 10, false, false);  // a unit sold: the delay runs out now
  RunSeconds(0.2f);
  EXPECT_FALSE(ui->IsBagVisible());
}

// Once the planet is finished both bars go at once and never come back.
TEST_F(PlayerUITest, BarsHideForGoodWhenThePlanetEnds) {
  Build();
  ui->SetLifeVisible();
  ui->SetBagCounter(10, 10, false, true);
  ui->SetBagVisible();
  RunSeconds(0.2f);
  FSMManager::onGamePhaseChanged.Emit(GamePhase::GAME, GamePhase::WAITING_TO_LAUNCH);
  EXPECT_FLOAT_EQ(lifeGroup->m_Alpha, 0);
  EXPECT_FLOAT_EQ(bagGroup->m_Alpha, 0);
  ui->SetLifeVisible();
  stack->GiveCurrency(*wood, 1);
  RunSeconds(0.3f);
  EXPECT_FLOAT_EQ(lifeGroup->m_Alpha, 0);
  EXPECT_FLOAT_EQ(bagGroup->m_Alpha, 0);
  EXPECT_TRUE(ui->IsEnding());
}

TEST_F(PlayerUITest, LifeFillIsKeptWithinZeroAndOne) {
  Build();
  for (auto [in, out] : std::vector<std::pair<float, float>>{{0.25f, 0.25f}, {1.5f, 1}, {-2, 0}}) {
    ui->SetLifeFillAmount(in);
    EXPECT_FLOAT_EQ(lifeFill->FillAmount(), out) << in;
  }
}

}  // namespace
}  // namespace game
