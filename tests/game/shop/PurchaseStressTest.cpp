// Thousands of seeded store events against the shop: purchases approved, declined and failing,
// successes delivered twice or late, and restarts at random points that rebuild the world, the
// store and the save from their files (a crash restores the files as they were at that moment).
// Every approved purchase must end up granted exactly once, failed ones never.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "engine/core/World.h"
#include "engine/data/DataLibrary.h"
#include "engine/device/Device.h"
#include "engine/device/ManualClock.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/framework/SceneWorld.h"
#include "game/save/SaveManager.h"
#include "game/services/LocalAdvertising.h"
#include "game/services/LocalAnalytics.h"
#include "game/services/LocalRemoteConfig.h"
#include "game/services/LocalStore.h"
#include "game/services/ScriptedAdPresenter.h"
#include "game/services/ScriptedPurchaseConfirmer.h"
#include "game/services/Services.h"
#include "game/shop/IAPData_Bonus.h"
#include "game/shop/IAPData_Single.h"
#include "game/shop/IAPData_Subscription.h"
#include "game/shop/IAPManager.h"
#include "game/shop/daily/DailyRewardData.h"
#include "game/shop/rewards/ShopReward_Resources.h"
#include "tests/support/TestFolder.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using services::PurchaseDecision;

// Keeps device, data and files for the whole test, while Start and Stop build and tear down the
// world, services and save on top of them, as a restart of the game would. Members are destroyed
// in reverse order, so the folder, declared first, is removed last.
class PurchaseStressTest : public ::testing::Test {
 protected:
  PurchaseStressTest()
      : folder("stress"),
        dir(folder.Path()),
        clock(std::make_shared<eng::device::ManualClock>(*eng::device::DateTime::FromUtc(2026, 5, 4, 10))),
        device(eng::device::DeviceOptions{.dataDir = dir, .clock = clock, .appVersion = "1.5.0", .tempDir = dir / "tmp"}),
        deviceScope(device) {}

  void SetUp() override {
    ASSERT_TRUE(data.Load(std::string(OUTPOST_SOURCE_DIR) + "/data")) << data.Errors().ToString();
    products = services::LocalStore::ReadCatalogue(std::string(OUTPOST_SOURCE_DIR) + "/data/store/catalogue.json");
  }
  void TearDown() override { Stop(false); }

  template <class T>
  std::vector<const T*> Records(std::initializer_list<const char*> _Ids) {
    std::vector<const T*> out;
    for (const char* id : _Ids) out.push_back(data.Find<T>(id));
    return out;
  }

  // A fresh world on the files as they are: the save store, the shop and the local store.
  void Start() {
    // The world comes first, then the services that refer to it, then the managers that use both.
    // Call Stop before starting again, so that the old run lets go of the files.
    world = std::make_unique<eng::World>();
    sceneScope.emplace(*world);
    data.Install(*world);
    confirmer = std::make_shared<services::ScriptedPurchaseConfirmer>();
    // Purchases stay open until the test decides them, which lets restarts and repeated successes
    // land in the middle of one.
    confirmer->SetHolding(true);
    auto store = std::make_unique<services::LocalStore>(*world, products, dir / "store.json", confirmer);
    this->store = store.get();
    services = std::make_unique<services::Services>(
        std::make_unique<services::LocalRemoteConfig>(*world, dir / "remote_config.json", std::vector<std::string>{}, 1),
        std::make_unique<services::LocalAnalytics>(dir / "analytics.jsonl"),
        std::make_unique<services::LocalAdvertising>(*world, std::make_shared<services::ScriptedAdPresenter>()),
        std::move(store));
    servicesScope.emplace(*services);
    {
      eng::World::CreationBatch batch(*world);
      eng::Object& managers = world->CreateObject("Managers");
      managers.AddComponent<SaveManager>();
      IAPManager& iap = managers.AddComponent<IAPManager>();
      iap.m_RVTicket = data.Find<CurrencyData>("RVTicket");
      iap.m_NoAdsPacks = Records<IAPData_Single>({"noads"});
      iap.m_StarterPacks = Records<IAPData_Single>({"starter_1", "starter_2", "starter_3"});
      iap.m_RVTicketsPacks = Records<IAPData_Single>({"tickets_1", "tickets_2", "tickets_3"});
      iap.m_MoneyPacks = Records<IAPData_Single>({"money_1", "money_2", "money_3", "money_4", "money_5"});
      iap.m_RVTicketsPackNoAds = data.Find<IAPData_Single>("tickets_3_noads");
      iap.m_MoneyPacksNoAds = Records<IAPData_Single>({"money_4_noads", "money_5_noads"});
      iap.m_BonusPacks = Records<IAPData_Bonus>({"bonus_bag", "bonus_tool"});
      iap.m_DailyRewardData = data.Find<DailyRewardData>("DailyReward");
      iap.m_SubscribePackData = data.Find<IAPData_Subscription>("vip");
    }
    for (int i = 0; i < 5; ++i) world->Frame(1.0f / 60);
    shop = IAPManager::Instance();
    save = SaveManager::Instance();
  }

  // Ends the run; a crash puts the files back as they were before the world went.
  void Stop(bool _Crash) {
    if (!world) return;
    const fs::path snapshot = dir / "snapshot";
    // Taken before the world goes, so whatever the shutdown writes to these files is undone below,
    // just as a crash would have prevented it.
    if (_Crash) Copy(dir, snapshot);
    world.reset();
    sceneScope.reset();
    // The scope was made from the services, so it has to end before they are destroyed.
    servicesScope.reset();
    services.reset();
    if (_Crash) {
      // Removed before copying back, because a file first created during shutdown is not in the
      // snapshot and would otherwise survive. Other files, such as the analytics log, are not
      // rolled back.
      for (const char* name : {"Save", "store.json", "store.json.bak"}) fs::remove_all(dir / name);
      Copy(snapshot, dir);
      fs::remove_all(snapshot);
    }
    shop = nullptr;
    save = nullptr;
  }

  static void Copy(const fs::path& _From, const fs::path& _To) {
    fs::create_directories(_To);
    // Names what to copy instead of taking the whole folder, since the snapshot lies inside that
    // folder. Files that do not exist yet are skipped, as early in a run.
    for (const char* name : {"Save", "store.json", "store.json.bak"})
      if (fs::exists(_From / name)) fs::copy(_From / name, _To / name, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }

  int Amount(const char* _Kind) {
    const CurrencyData* kind = data.Find<CurrencyData>(_Kind);
    return save->GetCurrency(kind->m_SaveKey, kind->m_IsSoftCurrency, kind->m_IsHardCurrency);
  }

  // What the store's order history says the player was given of a currency kind.
  long long Expected(const char* _Kind) {
    // Works from the store's orders and the pack data, without asking the save, so it can be
    // compared with the balance. Orders are matched to their packs and the rewards of this
    // currency added up: two orders of a pack worth 500 give 1000. An order with no matching pack
    // adds nothing.
    long long total = 0;
    for (const auto& t : store->History())
      if (const IAPData* pack = shop->FindPack(t.product))
        for (const ShopReward* reward : pack->m_Rewards)
          if (auto* r = dynamic_cast<const ShopReward_Resources*>(reward); r && r->m_CurrencyData->Id() == _Kind) total += r->GetValue();
    return total;
  }

  ::testing_support::TestFolder folder;
  fs::path dir;
  std::shared_ptr<eng::device::ManualClock> clock;
  eng::device::Device device;
  eng::device::Device::Scope deviceScope;
  eng::DataLibrary data;
  std::vector<services::SimulatedProduct> products;
  std::unique_ptr<eng::World> world;
  std::optional<SceneWorld::Scope> sceneScope;
  std::unique_ptr<services::Services> services;
  std::optional<services::Services::Scope> servicesScope;
  std::shared_ptr<services::ScriptedPurchaseConfirmer> confirmer;
  services::LocalStore* store = nullptr;
  IAPManager* shop = nullptr;
  SaveManager* save = nullptr;
};

TEST_F(PurchaseStressTest, EveryApprovedPurchaseIsGrantedExactlyOnce) {
  const char* packs[] = {"money_1", "money_2", "money_3", "money_4", "money_5", "tickets_1", "tickets_2",
                         "tickets_3", "tickets_3_noads", "money_4_noads", "noads", "starter_1"};
  std::mt19937 random(20260504);
  const auto chance = [&random](int _Percent) { return static_cast<int>(random() % 100) < _Percent; };
  Start();
  ASSERT_TRUE(shop->IsInitialized());
  const int money = Amount("Money"), tickets = Amount("RVTicket");
  int approved = 0, refused = 0, restarts = 0, duplicates = 0;
  for (int step = 0; step < 3000; ++step) {
    // Each chance applies only when the branches before it were not taken: 30 % of steps buy,
    // about 31.5 % (0.70 x 0.45) decide, and once there is a history about 5.8 % send a repeat and
    // 2.6 % restart, some 78 restarts in 3000 steps.
    if (chance(30)) {
      if (const IAPData* pack = data.Find<IAPData>(packs[random() % std::size(packs)])) shop->TryToBuy(*pack);
    } else if (chance(45)) {
      const int roll = static_cast<int>(random() % 10);
      // Rolls 0 to 5 approve, 6 and 7 decline, 8 and 9 fail. The decision is counted only if
      // Decide returns true.
      const PurchaseDecision d = roll < 6 ? PurchaseDecision::Approve : roll < 8 ? PurchaseDecision::Decline : PurchaseDecision::Fail;
      if (confirmer->Decide(d)) (d == PurchaseDecision::Approve ? approved : refused)++;
    } else if (chance(15) && !store->History().empty()) {
      // The same success again, from the last few purchases (a store re-sends only unfinished ones).
      const std::size_t n = store->History().size();
      // With 20 orders this picks an index from 19 down to 12, with 3 orders from 2 down to 0; the
      // minimum keeps the index from running below zero.
      const auto& t = store->History()[n - 1 - random() % std::min<std::size_t>(n, 8)];
      const services::SimulatedProduct* p = nullptr;
      for (auto& product : products)
        if (product.id == t.product) p = &product;
      // Same transaction id as the original order, which is what lets the shop tell a repeat from
      // a new purchase.
      store->onPurchaseSuccess.Emit(services::StoreProduct{t.product, p->type, p->price, false, {}, {}, t.id});
      ++duplicates;
    } else if (chance(8)) {
      Stop(chance(50));
      Start();
      ++restarts;
    }
    for (int f = static_cast<int>(random() % 3); f >= 0; --f) world->Frame(1.0f / 60);
  }
  // One more restart on the final files, followed by some frames, gives an approved purchase that
  // is still unfinished the chance to be delivered.
  Stop(false);
  Start();
  for (int i = 0; i < 10; ++i) world->Frame(1.0f / 60);
  // Lower bounds, so the balance checks below cannot pass on a run that hardly exercised these
  // paths.
  EXPECT_GT(approved, 100);
  EXPECT_GT(refused, 50);
  EXPECT_GT(restarts, 20);
  EXPECT_GT(duplicates, 50);
  EXPECT_TRUE(store->Unfinished().empty());
  // A lost grant makes the gain smaller than the history's sum and a double grant makes it larger.
  EXPECT_EQ(Amount("Money") - money, Expected("Money"));
  EXPECT_EQ(Amount("RVTicket") - tickets, Expected("RVTicket"));
  int oneOffs = 0;
  for (const auto& t : store->History())
    if (t.product == "outpost.noads" || t.product == "outpost.starter1") ++oneOffs;
  EXPECT_LE(oneOffs, 2);
  EXPECT_EQ(shop->IsIAPTaken("noads"), std::any_of(store->History().begin(), store->History().end(),
                                                    [](auto& t) { return t.product == "outpost.noads"; }));
}

}  // namespace
}  // namespace game
