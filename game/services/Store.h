#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/device/DateTime.h"

namespace game::services {

enum class ProductType { CONSUMABLE = 0, NON_CONSUMABLE = 1, SUBSCRIPTION = 2, UNKNOWN_MANAGED = 3 };

const char* ProductTypeName(ProductType type);
// nullopt for a name that is not one of the four above.
std::optional<ProductType> ProductTypeFromName(std::string_view name);

// The state of a subscription as the store reports it.
struct SubscriptionInfo {
  bool IsSubscribed = false;
  eng::device::DateTime ExpiryTime;
};

// A product as the store knows it.
struct StoreProduct {
  std::string Sku;
  ProductType Type = ProductType::UNKNOWN_MANAGED;
  std::string PriceString;
  bool PurchaseActive = false;
  std::optional<SubscriptionInfo> Subscription;  // set for subscriptions
  // The price as a number, for promotions (never parsed from the localised text); unset when the
  // store does not give one.
  std::optional<double> PriceValue;
  // Set on a purchase success: the approved purchase, unique for ever. The store delivers it again
  // after each initialisation until the game finishes it.
  std::string TransactionId;
};

// A product the game's catalogue configures.
struct CatalogProduct {
  std::string id;
  ProductType type = ProductType::CONSUMABLE;
};

struct StoreError {
  std::string ErrorMessage;
};

// The store: initialisation, the product list, purchases and restores. Results come back as
// notifications on the main thread, on a later frame. Every purchase attempt is announced as
// initiated, then ends with exactly one success or failure, then finished. An approved purchase
// stays unfinished until the game calls FinishTransaction once its grant is on storage; the store
// delivers unfinished successes again (without initiated or finished) after the next
// initialisation, so a purchase is never lost to a crash between payment and grant.
class Store {
 public:
  virtual ~Store() = default;

  virtual void Initialize() = 0;
  virtual bool Initialized() const = 0;
  virtual std::map<std::string, StoreProduct> GetProducts() const = 0;
  virtual const std::vector<CatalogProduct>& CatalogProducts() const = 0;
  // Asks the store to fetch products the last retrieval lacked; a products-retrieved follows.
  virtual void AddDynamicProductsToCatalog(const std::vector<CatalogProduct>& products) = 0;
  virtual void PurchaseProduct(std::string_view productId, bool showFullscreenLoading = false) = 0;
  virtual void RestorePurchases() = 0;
  // The game has stored what the purchase gives: the store forgets it. Unknown ids are ignored.
  virtual void FinishTransaction(std::string_view transactionId) = 0;

  eng::Signal<> onInitializeFailed;
  eng::Signal<const std::vector<StoreProduct>&> onProductsRetrieved;
  eng::Signal<const StoreProduct&> onPurchaseInitiated;
  eng::Signal<const StoreProduct&> onPurchaseSuccess;
  eng::Signal<const StoreError&, const StoreProduct&> onPurchaseFailed;
  eng::Signal<const StoreProduct&> onPurchaseFinished;
  eng::Signal<const std::vector<StoreProduct>&> onPurchasesRestored;
};

}  // namespace game::services
