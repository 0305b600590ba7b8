/*
 * Tests the local store from start-up to restart: initialisation, buying, ownership,
 * subscriptions, transactions and faulty files. Requests return at once and their notifications
 * come on later frames, so a test calls the store, runs Frames() and then looks at what was
 * recorded. Purchases pass through a scripted confirmer that approves, declines, fails or holds
 * them. Building a second store on the same purchase file plays the part of a restart. The first
 * fixture records notifications as text with their frame, the second keeps the delivered products
 * so that transaction ids can be compared.
 */
#include "game/services/LocalStore.h"

#include <algorithm>
#include <fstream>

#include "ServicesTestSupport.h"
#include "engine/core/Log.h"
#include "game/services/ScriptedPurchaseConfirmer.h"

namespace game::services {
namespace {

using eng::device::TimeSpan;

// Built from the source directory given at compile time, so the tests do not depend on the folder
// they are started in.
const std::filesystem::path kCatalogue = std::filesystem::path(OUTPOST_SOURCE_DIR) / "tests/game/services/fixtures/store_catalogue.json";

class LocalStoreTest : public testing_support::ServicesTest {
 protected:
  // The purchase file has the same path on each call, so a store made after another was destroyed
  // picks up what that one saved.
  std::unique_ptr<LocalStore> MakeStore() {
    auto store = std::make_unique<LocalStore>(world, kCatalogue, dir / "store_purchases.json", confirmer);
    Listen(*store);
    return store;
  }
  // Turns the store's notifications into text in heard. Order, content and frame can then be
  // compared in one go, for example "retrieved 3@1" for three products on frame 1.
  void Listen(Store& s) {
    s.onInitializeFailed.Connect([this] { Note("init failed")(); });
    s.onProductsRetrieved.Connect([this](const std::vector<StoreProduct>& p) { Note("retrieved " + std::to_string(p.size()))(); });
    s.onPurchaseInitiated.Connect([this](const StoreProduct& p) { Note("initiated " + p.Sku)(); });
    s.onPurchaseSuccess.Connect([this](const StoreProduct& p) { Note("success " + p.Sku)(); });
    s.onPurchaseFailed.Connect([this](const StoreError& e, const StoreProduct& p) { Note("failed " + p.Sku + ": " + e.ErrorMessage)(); });
    s.onPurchaseFinished.Connect([this](const StoreProduct& p) { Note("finished " + p.Sku)(); });
    s.onPurchasesRestored.Connect([this](const std::vector<StoreProduct>& p) {
      std::string ids;
      // The space goes before each id, so restoring nothing gives exactly "restored".
      for (auto& x : p) ids += " " + x.Sku;
      Note("restored" + ids)();
    });
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }

  // Shared with the stores, so a test can queue decisions or hold the screen while a purchase
  // runs. With nothing queued, purchases are approved.
  std::shared_ptr<ScriptedPurchaseConfirmer> confirmer = std::make_shared<ScriptedPurchaseConfirmer>();
};

TEST_F(LocalStoreTest, InitialisesOnALaterFrameWithTheListedProducts) {
  auto store = MakeStore();
  store->Initialize();
  EXPECT_FALSE(store->Initialized());
  EXPECT_TRUE(heard.empty());
  Frames(2);
  EXPECT_TRUE(store->Initialized());
  // Two frames have run but there is one entry, so the products are announced once. The catalogue
  // holds 5 products, of which 3 are on offer.
  EXPECT_EQ(heard, std::vector<std::string>{"retrieved 3@1"});
  EXPECT_EQ(store->CatalogProducts().size(), 5u);
  auto products = store->GetProducts();
  ASSERT_EQ(products.size(), 3u);
  EXPECT_EQ(products["no_ads"].Type, ProductType::NON_CONSUMABLE);
  EXPECT_EQ(products["no_ads"].PriceString, "2,99 €");
  ASSERT_TRUE(products["vip_week"].Subscription);
  EXPECT_FALSE(products["vip_week"].Subscription->IsSubscribed);

  // The game asks again for what was missing: one of the two can now be found.
  store->AddDynamicProductsToCatalog({{"starter_pack", ProductType::NON_CONSUMABLE}, {"old_pack", ProductType::CONSUMABLE}});
  // This is frame 3. The list grows from 3 to 4 because starter_pack is found; old_pack still has
  // no match and is left out without an error.
  Frames(1);
  EXPECT_EQ(heard.back(), "retrieved 4@3");
  EXPECT_EQ(store->GetProducts().count("starter_pack"), 1u);
  EXPECT_EQ(store->GetProducts().count("old_pack"), 0u);
}

TEST_F(LocalStoreTest, EveryPurchaseIsInitiatedThenExactlyOneResultThenFinished) {
  struct Case {
    const char* product;
    PurchaseDecision decision;
    const char* result;
    bool confirmed;  // reached the confirmation step
  };
  // The order of the rows matters, since one store serves them all. The failed payment leaves
  // no_ads unowned, so the next row can buy it, and that purchase is why the row after it is
  // refused.
  const Case cases[] = {
      {"coins_small", PurchaseDecision::Approve, "success coins_small", true},
      {"coins_small", PurchaseDecision::Approve, "success coins_small", true},  // consumables sell again
      {"coins_small", PurchaseDecision::Decline, "failed coins_small: the purchase was cancelled", true},
      {"no_ads", PurchaseDecision::Fail, "failed no_ads: the payment was declined", true},
      {"no_ads", PurchaseDecision::Approve, "success no_ads", true},
      {"no_ads", PurchaseDecision::Approve, "failed no_ads: the product is already owned", false},
      {"old_pack", PurchaseDecision::Approve, "failed old_pack: the store has no product \"old_pack\"", false},
      {"unknown", PurchaseDecision::Approve, "failed unknown: the store has no product \"unknown\"", false},
  };
  // Takes the number after the @, so "success no_ads@12" gives 12.
  auto frameOf = [](const std::string& h) { return std::stoi(h.substr(h.find('@') + 1)); };
  auto store = MakeStore();
  store->Initialize();
  Frames(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.product);
    heard.clear();
    // A refused purchase never asks the confirmer. A decision queued for it would stay behind and
    // answer a later row.
    if (c.confirmed) confirmer->QueueDecision(c.decision);
    const auto frame = FrameNumber();
    store->PurchaseProduct(c.product);
    EXPECT_TRUE(heard.empty());
    // The longest path needs two frames, one for the start and one for the result. The third would
    // bring out anything sent twice.
    Frames(3);
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0], "initiated " + std::string(c.product) + "@" + std::to_string(frame + 1));
    EXPECT_EQ(heard[1].substr(0, heard[1].find('@')), c.result);
    EXPECT_EQ(heard[2].substr(0, heard[2].find('@')), "finished " + std::string(c.product));
    // The result follows the confirmation step, which follows the initiated notification.
    EXPECT_EQ(frameOf(heard[1]), frameOf(heard[0]) + (c.confirmed ? 1 : 0));
    // Counts the confirmed rows up to and including this one. c refers to an element of the array,
    // so &c + 1 is a valid end. After the sixth row the count is still 5, because that row was
    // refused before confirmation.
    EXPECT_EQ(confirmer->Requests().size(), static_cast<std::size_t>(std::count_if(
                                                 std::begin(cases), &c + 1, [](const Case& k) { return k.confirmed; })));
  }
  // The refused second attempt must not have taken away the ownership gained before it.
  EXPECT_TRUE(store->GetProducts()["no_ads"].PurchaseActive);
}

TEST_F(LocalStoreTest, PurchasesBeforeInitialisationOrDuringAnotherFail) {
  auto store = MakeStore();
  // Even a purchase refused at once gets its start, result and finish, all on the next frame, so a
  // caller waiting for the finish is not left hanging.
  store->PurchaseProduct("coins_small");
  Frames(1);
  EXPECT_EQ(heard, (std::vector<std::string>{"initiated coins_small@1", "failed coins_small: the store is not initialised@1",
                                             "finished coins_small@1"}));
  store->Initialize();
  Frames(1);
  heard.clear();
  confirmer->SetHolding(true);  // the confirmation screen stays open
  store->PurchaseProduct("coins_small");
  Frames(1);
  // coins_small is still waiting for its answer, so this one is turned away on frame 4. Frame 5
  // stays silent, which shows that the refusal does not end the purchase being held.
  store->PurchaseProduct("no_ads");
  Frames(2);
  EXPECT_EQ(heard, (std::vector<std::string>{"initiated coins_small@3", "initiated no_ads@4",
                                             "failed no_ads: another purchase is in progress@4", "finished no_ads@4"}));
  heard.clear();
  ASSERT_TRUE(confirmer->Decide(PurchaseDecision::Approve));
  // The held purchase completes on frame 6 as if nothing had come between.
  Frames(1);
  EXPECT_EQ(heard, (std::vector<std::string>{"success coins_small@6", "finished coins_small@6"}));
}

TEST_F(LocalStoreTest, OwnershipSurvivesRestartsAndIsRestored) {
  {
    auto store = MakeStore();
    store->Initialize();
    Frames(1);
    store->PurchaseProduct("no_ads");
    Frames(2);
    store->PurchaseProduct("vip_week");
    Frames(2);
    // The game has stored both grants (an unfinished one would be delivered again).
    const auto granted = store->Unfinished();
    // Walks a copy, because FinishTransaction takes entries out of the unfinished list.
    for (const auto& t : granted) store->FinishTransaction(t.id);
  }
  heard.clear();
  auto store = MakeStore();
  // The empty answer is still delivered, as "restored@6", so a caller gets a reply even before
  // initialisation.
  store->RestorePurchases();  // not yet initialised: nothing
  store->Initialize();
  Frames(1);
  store->RestorePurchases();
  Frames(1);
  // No success entries appear here, since both transactions were finished before the restart.
  // Ownership is kept apart from them and comes back with the restore on frame 7.
  EXPECT_EQ(heard, (std::vector<std::string>{"restored@6", "retrieved 3@6", "restored no_ads vip_week@7"}));
  EXPECT_TRUE(store->GetProducts()["no_ads"].PurchaseActive);
  EXPECT_TRUE(store->GetProducts()["vip_week"].Subscription->IsSubscribed);
}

TEST_F(LocalStoreTest, SubscriptionsExpireOnTheDeviceClock) {
  auto store = MakeStore();
  store->Initialize();
  Frames(1);
  store->PurchaseProduct("vip_week");
  Frames(2);
  auto vip = store->GetProducts()["vip_week"];
  ASSERT_TRUE(vip.Subscription);
  EXPECT_TRUE(vip.Subscription->IsSubscribed);
  // Running frames does not move the device clock, so the expiry is exactly 7 days from the
  // present reading.
  EXPECT_EQ(vip.Subscription->ExpiryTime, device.Now() + TimeSpan::FromDays(7));
  // Buying again while the subscription runs is refused. It must neither extend the time nor skip
  // the closing notification.
  store->PurchaseProduct("vip_week");
  Frames(2);
  EXPECT_EQ(heard.back().substr(0, heard.back().find('@')), "finished vip_week");
  EXPECT_NE(std::find_if(heard.begin(), heard.end(), [](auto& h) { return h.find("already active") != std::string::npos; }), heard.end());

  // Tests both sides of the limit: one second before expiry it still holds, and the two seconds
  // added next put the clock one second past it.
  clock->Advance(TimeSpan::FromDays(7) - TimeSpan::FromSeconds(1));
  EXPECT_TRUE(store->GetProducts()["vip_week"].Subscription->IsSubscribed);
  clock->Advance(TimeSpan::FromSeconds(2));
  EXPECT_FALSE(store->GetProducts()["vip_week"].Subscription->IsSubscribed);
  EXPECT_FALSE(store->GetProducts()["vip_week"].PurchaseActive);
  // Renewing after expiry counts from now.
  store->PurchaseProduct("vip_week");
  Frames(2);
  // The new term starts at the renewal and not at the old expiry, so the second that lapsed is not
  // charged against it.
  EXPECT_EQ(store->GetProducts()["vip_week"].Subscription->ExpiryTime, device.Now() + TimeSpan::FromDays(7));
}

TEST_F(LocalStoreTest, UnreachableNetworkOrBadCatalogueFailsInitialisation) {
  device.SetNetworkReachable(false);
  auto store = MakeStore();
  store->Initialize();
  Frames(1);
  EXPECT_EQ(heard, std::vector<std::string>{"init failed@1"});
  EXPECT_FALSE(store->Initialized());
  device.SetNetworkReachable(true);
  // A failed attempt is not final: the same store can be initialised again once the network is
  // back.
  store->Initialize();
  Frames(1);
  EXPECT_TRUE(store->Initialized());

  struct Case {
    const char* json;
    const char* logged;
  };
  // Each row breaks one rule, and the logged text must point to the spot. For the repeated id that
  // is the second entry, index 1, not the first.
  const Case cases[] = {
      {R"({"products": [{"id": "a", "type": "GEM", "price": "1"}]})", "at /products/0/type: expected CONSUMABLE"},
      {R"({"products": [{"type": "CONSUMABLE", "price": "1"}]})", "at /products/0/id: expected a product id"},
      {R"({"products": [{"id": "a", "type": "CONSUMABLE", "price": "1"}, {"id": "a", "type": "CONSUMABLE", "price": "1"}]})",
       "at /products/1/id: the id \"a\" is listed twice"},
      {R"({"products": [{"id": "a", "type": "SUBSCRIPTION", "price": "1", "subscriptionDays": 0}]})",
       "at /products/0/subscriptionDays"},
      {R"({"items": []})", "at /products: expected a list"},
      {R"({"products": [)", "not valid JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    auto file = dir / "bad_catalogue.json";
    std::ofstream(file) << c.json;
    // The capture has to exist before the store, because the catalogue is read and its errors are
    // logged in the constructor.
    eng::LogCapture log;
    LocalStore bad(world, file, dir / "other_purchases.json", confirmer);
    EXPECT_TRUE(log.Contains(file.string(), eng::LogLevel::Error));
    EXPECT_TRUE(log.Contains(c.logged, eng::LogLevel::Error));
    int failed = 0;
    // This store is not passed to Listen(), so its failure is counted here and not in heard. The
    // network is reachable again by now, which leaves the catalogue as the cause.
    bad.onInitializeFailed.Connect([&] { ++failed; });
    bad.Initialize();
    Frames(1);
    EXPECT_EQ(failed, 1);
  }
}

TEST_F(LocalStoreTest, AnUnreadablePurchaseFileIsSetAsideNotOverwritten) {
  // Cut-off JSON, written before the store is made so that its constructor meets it.
  std::ofstream(dir / "store_purchases.json") << "{\"owned\": [";
  eng::LogCapture log;
  auto store = MakeStore();
  EXPECT_TRUE(log.Contains("store_purchases.json is unreadable", eng::LogLevel::Error));
  bool asideFound = false;
  // Looks for the beginning of the name only, as the part after the dash is not fixed by this
  // test.
  for (auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().filename().string().find("store_purchases.json.unreadable-") == 0) asideFound = true;
  EXPECT_TRUE(asideFound);
}

}  // namespace
}  // namespace game::services

namespace game::services {
namespace {

// Keeps whole products instead of text, because these tests need the transaction id. The copies
// outlive the store that delivered them, which lets ids be compared across restarts.
class LocalStoreTransactionTest : public testing_support::ServicesTest {
 protected:
  std::unique_ptr<LocalStore> MakeStore() {
    auto store = std::make_unique<LocalStore>(world, kCatalogue, dir / "store_purchases.json", confirmer);
    store->onPurchaseSuccess.Connect([this](const StoreProduct& p) { successes.push_back(p); });
    return store;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  std::shared_ptr<ScriptedPurchaseConfirmer> confirmer = std::make_shared<ScriptedPurchaseConfirmer>();
  std::vector<StoreProduct> successes;
};

TEST_F(LocalStoreTransactionTest, AnApprovedPurchaseStaysUnfinishedAcrossRestartsUntilFinished) {
  std::string transaction;
  {
    auto store = MakeStore();
    store->Initialize();
    Frames(2);
    store->PurchaseProduct("coins_small");
    Frames(3);
    ASSERT_EQ(successes.size(), 1u);
    // Copied out of the block so that it can be compared after the store is gone.
    transaction = successes[0].TransactionId;
    EXPECT_FALSE(transaction.empty());
    ASSERT_EQ(store->Unfinished().size(), 1u);
    EXPECT_EQ(store->Unfinished()[0].product, "coins_small");
  }
  // Restarted without a finish: the success comes again after initialisation, same transaction.
  successes.clear();
  {
    auto store = MakeStore();
    // The history is there before Initialize(), so it is read from the purchase file during
    // construction.
    EXPECT_EQ(store->History().size(), 1u);
    store->Initialize();
    Frames(3);
    ASSERT_EQ(successes.size(), 1u);
    EXPECT_EQ(successes[0].TransactionId, transaction);
    EXPECT_EQ(successes[0].Sku, "coins_small");
    // An unknown id must be tolerated and must not get in the way of finishing the real one.
    store->FinishTransaction("not a transaction");
    store->FinishTransaction(transaction);
    EXPECT_TRUE(store->Unfinished().empty());
  }
  successes.clear();
  auto store = MakeStore();
  store->Initialize();
  // As many frames as brought the repeated success above, so an empty list here means that
  // finishing stopped it.
  Frames(3);
  EXPECT_TRUE(successes.empty());
  // A second purchase never reuses an id.
  store->PurchaseProduct("coins_small");
  Frames(3);
  ASSERT_EQ(successes.size(), 1u);
  EXPECT_NE(successes[0].TransactionId, transaction);
  // Finishing takes a transaction off the unfinished list but not out of the history, so both
  // purchases are counted.
  EXPECT_EQ(store->History().size(), 2u);
}

TEST_F(LocalStoreTransactionTest, DeclinedAndFailedPaymentsLeaveNoTransaction) {
  auto store = MakeStore();
  store->Initialize();
  Frames(2);
  // Both ways of not paying are tried on one store, so a record left by either would show in the
  // checks after the loop.
  for (PurchaseDecision d : {PurchaseDecision::Decline, PurchaseDecision::Fail}) {
    confirmer->QueueDecision(d);
    store->PurchaseProduct("coins_small");
    Frames(3);
  }
  EXPECT_TRUE(successes.empty());
  EXPECT_TRUE(store->Unfinished().empty());
  EXPECT_TRUE(store->History().empty());
}

TEST_F(LocalStoreTransactionTest, PricesComeAsNumbersOnlyWhenTheCatalogueGivesThem) {
  const auto file = dir / "catalogue.json";
  // Product b has a readable price text but no priceValue. The number must stay empty and not be
  // worked out from the text, whose format varies.
  std::ofstream(file) << R"({"products": [{"id": "a", "type": "CONSUMABLE", "price": "$3.99", "priceValue": 3.99},
                                          {"id": "b", "type": "CONSUMABLE", "price": "3,99 €"}]})";
  LocalStore store(world, file, dir / "state.json", confirmer);
  store.Initialize();
  Frames(2);
  auto products = store.GetProducts();
  ASSERT_TRUE(products["a"].PriceValue);
  EXPECT_DOUBLE_EQ(*products["a"].PriceValue, 3.99);
  EXPECT_FALSE(products["b"].PriceValue);
  // The store above has already read its catalogue, so rewriting the file affects just the direct
  // read below.
  std::ofstream(file) << R"({"products": [{"id": "a", "type": "CONSUMABLE", "price": "$3.99", "priceValue": "3.99"}]})";
  try {
    LocalStore::ReadCatalogue(file);
    // Reached only if nothing was thrown; without it, accepting the text value would let the test
    // pass.
    ADD_FAILURE() << "a price value in text was accepted";
  } catch (const std::runtime_error& e) {
    // The message has to name the faulty field, so that whoever edits the catalogue can find it.
    EXPECT_NE(std::string(e.what()).find("/products/0/priceValue"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace game::services
