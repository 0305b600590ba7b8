#pragma once
#include <filesystem>
#include <map>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/services/PurchaseConfirmer.h"
#include "game/services/Store.h"

namespace eng {
class World;
}

namespace game::services {

class NotificationQueue;

// A product the simulated store sells. `listing` says when the store can find it: always, only
// after the game asks for it again (AddDynamicProductsToCatalog), or never (a misconfigured id).
struct SimulatedProduct {
  enum class Listing { Always, AfterRefetch, Never };
  std::string id;
  ProductType type = ProductType::CONSUMABLE;
  std::string price;
  std::optional<double> priceValue;  // the price as a number, for promotions
  int subscriptionDays = 30;
  Listing listing = Listing::Always;
};

// The store we ship: a simulated store whose catalogue comes from the game's data, with a
// confirmation step (the in-game confirmation screen, or a scripted one headless), success or
// failure, restore, and subscriptions that expire on the device clock. What the player owns is
// kept in the store's own file in the data folder, as a real store keeps it on its servers.
// Initialisation fails while the network is unreachable.
class LocalStore final : public Store {
 public:
  // Throws std::runtime_error naming the file and JSON path of the first error.
  static std::vector<SimulatedProduct> ReadCatalogue(const std::filesystem::path& file);

  LocalStore(eng::World& world, std::vector<SimulatedProduct> catalogue, std::filesystem::path stateFile,
             std::shared_ptr<PurchaseConfirmer> confirmer);
  // The catalogue from a JSON file; a bad file is logged and makes initialisation fail.
  LocalStore(eng::World& world, const std::filesystem::path& catalogueFile, std::filesystem::path stateFile,
             std::shared_ptr<PurchaseConfirmer> confirmer);

  void Initialize() override;
  bool Initialized() const override { return m_Initialized; }
  std::map<std::string, StoreProduct> GetProducts() const override;
  const std::vector<CatalogProduct>& CatalogProducts() const override { return m_Catalog; }
  void AddDynamicProductsToCatalog(const std::vector<CatalogProduct>& products) override;
  void PurchaseProduct(std::string_view productId, bool showFullscreenLoading = false) override;
  void RestorePurchases() override;
  void FinishTransaction(std::string_view transactionId) override;

  bool PurchaseInProgress() const { return m_PurchaseInProgress; }

  // An approved purchase as the store's records keep it.
  struct Transaction {
    std::string id;
    std::string product;
  };
  // Approved and not yet finished by the game, oldest first.
  const std::vector<Transaction>& Unfinished() const { return m_Unfinished; }
  // Every purchase ever approved, oldest first (the store's order history).
  const std::vector<Transaction>& History() const { return m_History; }

 private:
  const SimulatedProduct* Find(std::string_view id) const;
  bool Listed(const SimulatedProduct& product) const;
  StoreProduct Describe(const SimulatedProduct& product) const;
  std::vector<StoreProduct> Retrievable() const;
  void Post(std::function<void()> deliver);
  void Fail(StoreProduct product, std::string message);
  void Decide(const std::string& id, PurchaseDecision decision);
  void ReadState();
  void WriteState() const;
  std::string NewTransactionId();
  void DeliverUnfinished();

  NotificationQueue& m_Queue;
  std::vector<SimulatedProduct> m_Products;
  std::string m_CatalogueError;
  std::vector<CatalogProduct> m_Catalog;
  std::filesystem::path m_StateFile;
  std::shared_ptr<PurchaseConfirmer> m_Confirmer;
  bool m_Initialized = false;
  bool m_Initializing = false;
  bool m_PurchaseInProgress = false;
  std::set<std::string, std::less<>> m_Refetched;
  std::set<std::string, std::less<>> m_Owned;
  std::map<std::string, eng::device::DateTime, std::less<>> m_SubscriptionExpiry;
  std::vector<Transaction> m_Unfinished;
  std::vector<Transaction> m_History;
  std::uint64_t m_NextTransaction = 1;
  std::shared_ptr<int> m_Alive = std::make_shared<int>(0);
};

}  // namespace game::services
