#pragma once
// The shipped game from a new save: the designer data of this repository, the local services, the
// game scene run until play starts, and the astronaut with his stack at hand.
#include <gtest/gtest.h>

#include <string>

#include "engine/data/DataLibrary.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"
#include "game/framework/FSMManager.h"
#include "game/framework/GamePhase.h"
#include "game/player/Player.h"
#include "game/player/PlayerStack.h"
#include "tests/game/framework/GameTestSupport.h"

namespace game::testing_support {

class ShippedGameTest : public GameTest {
 protected:
  // The scene goes while the data it was made from is still there: a unit still flying to the
  // astronaut is collected on the way out and shows its effect from its template.
  ~ShippedGameTest() override { world.Shutdown(); }

  // Loads data/ and installs it with the services, the input module and the interface.
  void LoadShippedData() {
    ASSERT_TRUE(data.Load(std::string(OUTPOST_SOURCE_DIR) + "/data")) << data.Errors().ToString();
    InstallServices();
    data.Install(world);
    eng::Input::Of(world);
    eng::ui::UiSystem::Of(world);
  }

  // Loads the game scene and plays until the player plays (at most 15 s of frames).
  void StartGame() {
    ASSERT_TRUE(world.LoadScene("Game"));
    for (int i = 0; i < 900 && (!FSMManager::Instance() || FSMManager::Instance()->CurrentPhase != GamePhase::GAME); ++i)
      Frame();
    ASSERT_EQ(FSMManager::Instance()->CurrentPhase, GamePhase::GAME);
    player = Player::Instance();
    ASSERT_NE(player, nullptr);
    stack = player->m_Stack.Get();
    ASSERT_NE(stack, nullptr);
  }

  eng::DataLibrary data;
  Player* player = nullptr;
  PlayerStack* stack = nullptr;
};

}  // namespace game::testing_support
