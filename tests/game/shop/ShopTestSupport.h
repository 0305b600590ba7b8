#pragma once
// The shipped game with the shipped store catalogue: the shop manager, its views and a store whose
// payments the test decides.
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/device/TimeSpan.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/save/SaveManager.h"
#include "game/services/LocalStore.h"
#include "game/shop/IAPData.h"
#include "game/shop/IAPManager.h"
#include "tests/game/framework/ShippedGameTest.h"

namespace game::testing_support {

class ShopGameTest : public ShippedGameTest {
 protected:
  void SetUp() override {
    storeProducts = services::LocalStore::ReadCatalogue(std::string(OUTPOST_SOURCE_DIR) + "/data/store/catalogue.json");
    LoadShippedData();
  }

  // Plays to the game with the tutorial done, and waits for the shop.
  void StartShop(bool _TutoDone = true) {
    StartGame();
    save = SaveManager::Instance();
    shop = IAPManager::Instance();
    ASSERT_NE(shop, nullptr);
    if (_TutoDone) save->SetTutoDone();
    for (int i = 0; i < 30 && !shop->IsInitialized(); ++i) Frame();
    ASSERT_TRUE(shop->IsInitialized());
  }

  const IAPData& Pack(const std::string& _Id) {
    const IAPData* pack = data.Find<IAPData>(_Id);
    EXPECT_NE(pack, nullptr) << _Id;
    return *pack;
  }
  const CurrencyData& Kind(const std::string& _Id) { return *data.Find<CurrencyData>(_Id); }
  int Money() { return player->GetCurrencyCount(Kind("Money")); }
  int Tickets() { return player->GetCurrencyCount(Kind("RVTicket")); }
  services::LocalStore& Store() { return dynamic_cast<services::LocalStore&>(services->Shop()); }

  // Buys a pack through the shop and lets the store answer.
  void Buy(const std::string& _Id, int _Frames = 4) {
    shop->TryToBuy(Pack(_Id));
    Frames(_Frames);
  }

  // A value of the player file as it is on storage.
  nlohmann::json StoredPlayerValue(const std::string& _Key) {
    std::ifstream in(dir / "Save" / "Player.es3");
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc["values"].contains(_Key)) return nullptr;
    return doc["values"][_Key].begin().value();
  }

  void Advance(eng::device::TimeSpan _Span) { clock->Advance(_Span); }

  SaveManager* save = nullptr;
  IAPManager* shop = nullptr;
};

}  // namespace game::testing_support
