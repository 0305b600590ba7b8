// The agent plays the shipped planet 1 only through the pointer: with its finger's events going
// into the input queue it walks, harvests and picks up; with the same agent's finger lifted off
// the glass (its events go nowhere) nothing at all happens in the game, however long it tries, and
// it reports itself stuck where the astronaut started.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "autoplay/Autoplay.h"
#include "autoplay/view/GameScreenView.h"
#include "engine/data/DataLibrary.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/framework/FSMManager.h"
#include "game/player/Player.h"
#include "tests/game/framework/GameTestSupport.h"

namespace autoplay {
namespace {

class PointerOnlyTest : public game::testing_support::GameTest {
 protected:
  // Plays `_Seconds` of game time after the game lets the player play; returns the report.
  const RunReport& Play(bool _Connected, double _Seconds) {
    EXPECT_TRUE(data.Load(std::string(OUTPOST_SOURCE_DIR) + "/data")) << data.Errors().ToString();
    InstallServices();
    data.Install(world);
    eng::Input& input = eng::Input::Of(world);
    eng::ui::UiSystem::Of(world);
    Finger::Sink sink = [&input, _Connected](const eng::PointerEvent& e) {
      if (_Connected) input.Queue(e);
    };
    agent = &world.AddSystem<Autoplay>(world, std::make_unique<GameScreenView>(world), sink, AutoplayOptions{.seed = 3});
    EXPECT_TRUE(world.LoadScene("Game"));
    for (int i = 0; i < 900 && !Playing(); ++i) Frame();
    EXPECT_TRUE(Playing());
    player = game::Player::Instance();
    start = player->GetTransform().Position();
    const double end = world.GetTime().Now() + _Seconds;
    while (world.GetTime().Now() < end && !agent->Finished()) Frame();
    return agent->Report();
  }

  static bool Playing() {
    return game::FSMManager::Instance() && game::FSMManager::Instance()->CurrentPhase == game::GamePhase::GAME;
  }

  int Carried() const { return player->GetCurrencyCount(*data.Find<game::CurrencyData>("Wood")); }

  eng::DataLibrary data;
  Autoplay* agent = nullptr;
  game::Player* player = nullptr;
  glm::vec3 start{0};
};

TEST_F(PointerOnlyTest, WithTheFingerOnTheGlassItHarvests) {
  Play(true, 20);
  EXPECT_GT(glm::distance(player->GetTransform().Position(), start), 1.f) << "the astronaut walked";
  EXPECT_GT(Carried(), 0) << "and picked up wood";
}

TEST_F(PointerOnlyTest, WithTheFingerLiftedNothingHappens) {
  const RunReport& report = Play(false, Agent::c_StuckSeconds + 2);
  // Settling on the ground at the start moves him a hair; one step of a walk is half a unit.
  EXPECT_LT(glm::distance(player->GetTransform().Position(), start), 0.25f) << "the astronaut never walked";
  EXPECT_EQ(Carried(), 0);
  EXPECT_EQ(report.Milestones(), 0);
  ASSERT_EQ(report.StuckPeriods(), 1) << "a minute without progress is a stuck period";
  const auto stuck = std::find_if(report.Events().begin(), report.Events().end(), [](const auto& e) { return e["event"] == "stuck"; });
  EXPECT_NEAR((*stuck)["where"][0].get<double>(), start.x, 0.1);
  EXPECT_NEAR((*stuck)["where"][1].get<double>(), start.z, 0.1);
}

}  // namespace
}  // namespace autoplay
