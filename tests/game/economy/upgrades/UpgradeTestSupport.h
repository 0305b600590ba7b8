#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/economy/upgrades/UpgradeData.h"
#include "game/player/Player.h"
#include "tests/game/player/PlayerStackTestSupport.h"

namespace game::testing_support {

// A save store, a player with 50 money and upgrade records made in code.
class UpgradeTest : public PlayerStackTest {
 protected:
  struct Spec {
    std::string key;
    std::vector<std::pair<int, float>> steps;  // price, value
    bool infinite = false;
    int order = 0;
  };

  void SetUp() override { BuildGame(); }

  // The scene; `beforePlayer` runs before the player is created (the desk it listens to).
  virtual void BeforePlayer() {}
  void BuildGame() {
    Build();
    BeforePlayer();
    player = &playerObject->AddComponent<Player>();
    player->m_Stack.Reset(stack);
    player->m_MoneyData = money;
  }

  UpgradeData& Upgrade(const Spec& _Spec) {
    auto data = std::make_unique<UpgradeData>();
    data->m_SaveKey = _Spec.key;
    data->m_Order = _Spec.order;
    data->m_CurrencyData = money;
    data->m_Icon = _Spec.key;
    data->m_Label = _Spec.key;
    for (auto [price, value] : _Spec.steps) data->m_Steps.push_back({price, value});
    data->m_IsInfinite = _Spec.infinite;
    upgrades.push_back(std::move(data));
    return *upgrades.back();
  }
  SaveManager& Save() { return *SaveManager::Instance(); }
  int Money() const { return stack->GetCurrencyCount(*money); }

  Player* player = nullptr;
  std::vector<std::unique_ptr<UpgradeData>> upgrades;
};

}  // namespace game::testing_support
