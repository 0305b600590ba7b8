/*
 * Simulates a store with a catalogue, purchases approved by a confirmer and a state file of what
 * was bought. Initialize has to succeed before products are given out or purchases accepted.
 * PurchaseProduct checks a request and asks the confirmer, and Decide records the answer, saves it
 * and queues the result. An approved purchase stays in m_Unfinished until FinishTransaction
 * removes it; what is left there is delivered again after the next successful Initialize.
 * m_PurchaseInProgress lets one purchase run at a time.
 */
#include "game/services/LocalStore.h"

#include <algorithm>
#include <cstdio>
#include <random>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/storage/AtomicFile.h"
#include "game/services/NotificationQueue.h"
#include "game/services/ScriptedPurchaseConfirmer.h"

namespace game::services {

namespace fs = std::filesystem;
using eng::device::DateTime;
using eng::device::Device;
using eng::device::TimeSpan;

namespace {
// Gives catalogue errors one form, with file and JSON path. As it does not return, the code after
// a check may rely on what was checked.
[[noreturn]] void Bad(const fs::path& file, const std::string& path, const std::string& what) {
  throw std::runtime_error(file.string() + " at " + path + ": " + what);
}
}  // namespace

// All or nothing: the first wrong entry throws, and no part of the catalogue is returned.
std::vector<SimulatedProduct> LocalStore::ReadCatalogue(const fs::path& file) {
  std::optional<std::string> text;
  try {
    text = eng::storage::AtomicFile::Read(file);
  } catch (const std::exception&) {
    // Unreadable: reported below like a missing file.
  }
  if (!text) throw std::runtime_error(file.string() + ": cannot be read");
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(*text);
  } catch (const std::exception& e) {
    throw std::runtime_error(file.string() + ": not valid JSON (" + e.what() + ")");
  }
  if (!doc.is_object() || !doc.contains("products") || !doc["products"].is_array())
    Bad(file, "/products", "expected a list of products");
  std::vector<SimulatedProduct> out;
  const auto& list = doc["products"];
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string at = "/products/" + std::to_string(i);
    const auto& item = list[i];
    if (!item.is_object()) Bad(file, at, "expected an object");
    SimulatedProduct p;
    // The order of the tests matters: operator[] on a const object needs the key to exist, and get
    // on a value that is not text would throw an error without the path.
    if (!item.contains("id") || !item["id"].is_string() || item["id"].get<std::string>().empty())
      Bad(file, at + "/id", "expected a product id");
    p.id = item["id"].get<std::string>();
    // Ids must be unique because Find stops at the first match and purchases are stored by id.
    for (auto& other : out)
      if (other.id == p.id) Bad(file, at + "/id", "the id \"" + p.id + "\" is listed twice");
    if (!item.contains("type") || !item["type"].is_string() || !ProductTypeFromName(item["type"].get<std::string>()))
      Bad(file, at + "/type", "expected CONSUMABLE, NON_CONSUMABLE, SUBSCRIPTION or UNKNOWN_MANAGED");
    p.type = *ProductTypeFromName(item["type"].get<std::string>());
    if (!item.contains("price") || !item["price"].is_string()) Bad(file, at + "/price", "expected a price text");
    p.price = item["price"].get<std::string>();
    if (item.contains("priceValue")) {
      const auto& value = item["priceValue"];
      if (!value.is_number() || value.get<double>() < 0) Bad(file, at + "/priceValue", "expected a price of 0 or more");
      p.priceValue = value.get<double>();
    }
    if (item.contains("subscriptionDays")) {
      const auto& days = item["subscriptionDays"];
      // The range is tested as long long, before narrowing: 4294967326 would otherwise wrap to 30
      // as a 32-bit int. A value such as 30.0 is refused as not an integer.
      if (!days.is_number_integer() || days.get<long long>() < 1 || days.get<long long>() > 3660)
        Bad(file, at + "/subscriptionDays", "expected a whole number of days from 1 to 3660");
      p.subscriptionDays = days.get<int>();
    }
    if (item.contains("listing")) {
      // A listing that is not text becomes "", which matches none of the words and so ends in the
      // same error.
      std::string listing = item["listing"].is_string() ? item["listing"].get<std::string>() : "";
      if (listing == "always") p.listing = SimulatedProduct::Listing::Always;
      else if (listing == "afterRefetch") p.listing = SimulatedProduct::Listing::AfterRefetch;
      else if (listing == "never") p.listing = SimulatedProduct::Listing::Never;
      else Bad(file, at + "/listing", "expected always, afterRefetch or never");
    }
    out.push_back(std::move(p));
  }
  return out;
}

// A null confirmer is replaced by a ScriptedPurchaseConfirmer, so PurchaseProduct can call
// m_Confirmer without a test. Saved purchases are loaded here, before Initialize.
LocalStore::LocalStore(eng::World& world, std::vector<SimulatedProduct> catalogue, fs::path stateFile,
                       std::shared_ptr<PurchaseConfirmer> confirmer)
    : m_Queue(NotificationQueue::For(world)),
      m_Products(std::move(catalogue)),
      m_StateFile(std::move(stateFile)),
      m_Confirmer(confirmer ? std::move(confirmer) : std::make_shared<ScriptedPurchaseConfirmer>()) {
  for (auto& p : m_Products) m_Catalog.push_back({p.id, p.type});
  ReadState();
}

// Delegates with an empty catalogue first, so saved purchases are loaded even if the catalogue
// turns out unusable. A catalogue error does not leave the constructor: it is kept in
// m_CatalogueError, and each Initialize then reports failure.
LocalStore::LocalStore(eng::World& world, const fs::path& catalogueFile, fs::path stateFile,
                       std::shared_ptr<PurchaseConfirmer> confirmer)
    : LocalStore(world, std::vector<SimulatedProduct>{}, std::move(stateFile), std::move(confirmer)) {
  if (catalogueFile.empty()) {
    m_CatalogueError = "no store catalogue is configured";
    eng::Log::Error("[Store] no store catalogue is configured; the store cannot initialise");
    return;
  }
  try {
    m_Products = ReadCatalogue(catalogueFile);
    for (auto& p : m_Products) m_Catalog.push_back({p.id, p.type});
  } catch (const std::exception& e) {
    m_CatalogueError = e.what();
    eng::Log::Error(std::string("[Store] ") + e.what() + "; the store cannot initialise");
  }
}

void LocalStore::Post(std::function<void()> deliver) { m_Queue.Post(m_Alive, std::move(deliver)); }

// The pointer leads into m_Products and must not be kept across a change to that vector.
// PurchaseProduct therefore passes the id, not the pointer, to its later steps.
const SimulatedProduct* LocalStore::Find(std::string_view id) const {
  for (auto& p : m_Products)
    if (p.id == id) return &p;
  return nullptr;
}

bool LocalStore::Listed(const SimulatedProduct& p) const {
  switch (p.listing) {
    case SimulatedProduct::Listing::Always: return true;
    // True once the id has been passed to AddDynamicProductsToCatalog. WriteState does not save
    // these marks, so a new run has to ask again.
    case SimulatedProduct::Listing::AfterRefetch: return m_Refetched.count(p.id) > 0;
    case SimulatedProduct::Listing::Never: return false;
  }
  return false;
}

StoreProduct LocalStore::Describe(const SimulatedProduct& p) const {
  StoreProduct out{p.id, p.type, p.price, false, std::nullopt, p.priceValue, {}};
  // A consumable keeps PurchaseActive false, since it can be bought repeatedly.
  if (p.type == ProductType::NON_CONSUMABLE) out.PurchaseActive = m_Owned.count(p.id) > 0;
  if (p.type == ProductType::SUBSCRIPTION) {
    SubscriptionInfo info;
    if (auto it = m_SubscriptionExpiry.find(p.id); it != m_SubscriptionExpiry.end()) {
      info.ExpiryTime = it->second;
      // At the exact moment of expiry the subscription is already over. An ended one still reports
      // its ExpiryTime.
      info.IsSubscribed = Device::Current().Now() < it->second;
    }
    out.PurchaseActive = info.IsSubscribed;
    out.Subscription = info;
  }
  return out;
}

std::vector<StoreProduct> LocalStore::Retrievable() const {
  std::vector<StoreProduct> out;
  for (auto& p : m_Products)
    if (Listed(p)) out.push_back(Describe(p));
  return out;
}

std::map<std::string, StoreProduct> LocalStore::GetProducts() const {
  std::map<std::string, StoreProduct> out;
  // Before initialisation the result is an empty map, which looks the same as a store that lists
  // nothing.
  if (!m_Initialized) return out;
  for (auto& p : Retrievable()) out.emplace(p.Sku, p);
  return out;
}

void LocalStore::Initialize() {
  // A call while one is pending, or after success, sends no notification. A failed attempt sets
  // neither flag, so the game may try again once the network is back.
  if (m_Initialized || m_Initializing) return;
  if (!m_CatalogueError.empty() || !Device::Current().NetworkReachable()) {
    // A catalogue error was already logged by the constructor, so only the network is reported
    // here.
    if (m_CatalogueError.empty()) eng::Log::Warning("[Store] the network is unreachable; the store cannot initialise");
    Post([this] { onInitializeFailed.Emit(); });
    return;
  }
  m_Initializing = true;
  Post([this] {
    m_Initializing = false;
    // Set before the notification, so a listener may call GetProducts or PurchaseProduct from
    // inside it. Unfinished purchases are queued only after the listeners have received the
    // products.
    m_Initialized = true;
    onProductsRetrieved.Emit(Retrievable());
    DeliverUnfinished();
  });
}

// Purchases approved before the game could store their grant (a crash, a kill): delivered again,
// each on its own, until the game finishes them.
void LocalStore::DeliverUnfinished() {
  for (const Transaction& t : m_Unfinished) {
    const SimulatedProduct* p = Find(t.product);
    // A product that has left the catalogue is still delivered, with its id alone, so the purchase
    // is not lost.
    StoreProduct product = p ? Describe(*p) : StoreProduct{t.product, ProductType::UNKNOWN_MANAGED, "", false, {}, {}, {}};
    product.TransactionId = t.id;
    eng::Log::Message("[Store] purchase " + t.id + " of " + t.product + " is not finished: delivered again");
    // Only success is sent here, without the initiated and finished notifications of a normal
    // purchase, so granting must not depend on those two.
    Post([this, product] { onPurchaseSuccess.Emit(product); });
  }
}

// To be called once the grant is stored, as the purchase is not delivered again afterwards. An
// unknown or already finished id changes nothing. The entry in m_History stays.
void LocalStore::FinishTransaction(std::string_view transactionId) {
  auto it = std::find_if(m_Unfinished.begin(), m_Unfinished.end(), [&](const Transaction& t) { return t.id == transactionId; });
  if (it == m_Unfinished.end()) return;
  m_Unfinished.erase(it);
  WriteState();
}

std::string LocalStore::NewTransactionId() {
  // A counter kept with the purchases, with the time and a random part, so an id is never reused
  // even when the store's file was lost.
  const auto now = static_cast<long long>(Device::Current().Now().ToUnixSeconds() * 1000);
  std::random_device random;
  char text[64];
  // With the counter at 7 the id starts with "T7-". The longest result is 1 + 20 + 1 + 16 + 1 + 8
  // = 47 characters, which fits the buffer. The raised counter reaches the file with the
  // WriteState in Decide.
  std::snprintf(text, sizeof text, "T%llu-%llx-%08x", static_cast<unsigned long long>(m_NextTransaction++),
                static_cast<unsigned long long>(now), static_cast<unsigned>(random()));
  return text;
}

void LocalStore::AddDynamicProductsToCatalog(const std::vector<CatalogProduct>& products) {
  for (auto& c : products) {
    // Marked even when the id is already known: the constructors put AfterRefetch products into
    // m_Catalog too, and it is this mark that makes Listed accept them.
    m_Refetched.insert(c.id);
    bool known = std::any_of(m_Catalog.begin(), m_Catalog.end(), [&](auto& k) { return k.id == c.id; });
    // This adds to m_Catalog only. Retrievable walks m_Products, so an id the simulated store does
    // not have is never offered.
    if (!known) m_Catalog.push_back(c);
  }
  Post([this] { onProductsRetrieved.Emit(Retrievable()); });
}

// Ends a failed attempt with failed and finished in one delivery. It leaves m_PurchaseInProgress
// alone: refusing a second purchase must not release the first, which still waits for its answer.
void LocalStore::Fail(StoreProduct product, std::string message) {
  eng::Log::Message("[Store] purchase of " + product.Sku + " failed: " + message);
  Post([this, product, message] {
    onPurchaseFailed.Emit(StoreError{message}, product);
    onPurchaseFinished.Emit(product);
  });
}

void LocalStore::PurchaseProduct(std::string_view productId, bool) {
  const SimulatedProduct* p = Find(productId);
  // An unknown or unlisted id still gets a product carrying that id, so the notifications can name
  // what was asked for.
  StoreProduct product = p && Listed(*p) ? Describe(*p) : StoreProduct{std::string(productId), ProductType::UNKNOWN_MANAGED, "", false, {}, {}, {}};
  // Every attempt is announced first, so the game can show and hide its waiting screen around it.
  Post([this, product] { onPurchaseInitiated.Emit(product); });
  if (!m_Initialized) return Fail(product, "the store is not initialised");
  // Has to come before the checks below, which dereference p.
  if (!p || !Listed(*p)) return Fail(product, "the store has no product \"" + product.Sku + "\"");
  if (m_PurchaseInProgress) return Fail(product, "another purchase is in progress");
  if (p->type == ProductType::NON_CONSUMABLE && m_Owned.count(p->id)) return Fail(product, "the product is already owned");
  if (product.Subscription && product.Subscription->IsSubscribed) return Fail(product, "the subscription is already active");
  // Set at the request and not at the confirmation, so a second request in the same frame is
  // refused.
  m_PurchaseInProgress = true;
  std::string id = p->id;
  // The confirmation step comes after the initiated notification, on the same later frame.
  Post([this, product, id] {
    m_Confirmer->Confirm(product, [this, id, alive = std::weak_ptr<int>(m_Alive), answered = false](PurchaseDecision d) mutable {
      // The flag lives in the callback, hence the mutable lambda: calling it twice decides once.
      // alive is tested before this is used, as the confirmer may answer after the store is gone.
      if (alive.expired() || answered) return;
      answered = true;
      Decide(id, d);
    });
  });
}

void LocalStore::Decide(const std::string& id, PurchaseDecision decision) {
  // Cleared first, so that a declined or failed purchase also lets the next one start.
  m_PurchaseInProgress = false;
  const SimulatedProduct* p = Find(id);
  if (!p) return;
  if (decision == PurchaseDecision::Decline) return Fail(Describe(*p), "the purchase was cancelled");
  if (decision == PurchaseDecision::Fail) return Fail(Describe(*p), "the payment was declined");
  if (p->type == ProductType::NON_CONSUMABLE) m_Owned.insert(p->id);
  if (p->type == ProductType::SUBSCRIPTION) {
    DateTime now = Device::Current().Now();
    auto it = m_SubscriptionExpiry.find(p->id);
    // PurchaseProduct refuses an active subscription, so the period normally starts now. Should
    // time be left, it is kept: 30 days bought with 10 remaining end 40 days from now.
    DateTime from = it != m_SubscriptionExpiry.end() && it->second > now ? it->second : now;
    m_SubscriptionExpiry[p->id] = from + TimeSpan::FromDays(p->subscriptionDays);
  }
  // Described after the change above, so a bought non-consumable or subscription already reports
  // its new state to the listeners.
  StoreProduct product = Describe(*p);
  product.TransactionId = NewTransactionId();
  // Both lists get the purchase: m_Unfinished shrinks as the game finishes transactions, while
  // m_History keeps the record.
  m_Unfinished.push_back({product.TransactionId, p->id});
  m_History.push_back({product.TransactionId, p->id});
  // On storage before the game hears of it: from here the purchase survives any crash.
  WriteState();
  eng::Log::Message("[Store] purchase of " + product.Sku + " succeeded");
  Post([this, product] {
    onPurchaseSuccess.Emit(product);
    onPurchaseFinished.Emit(product);
  });
}

// Subscriptions that have run out are included with PurchaseActive false; consumables are left
// out. The notification comes even with an empty list, so a waiting caller gets its answer.
void LocalStore::RestorePurchases() {
  Post([this] {
    std::vector<StoreProduct> restored;
    if (!m_Initialized) eng::Log::Warning("[Store] restore before the store is initialised: nothing to restore");
    else
      for (auto& p : m_Products)
        if (m_Owned.count(p.id) || m_SubscriptionExpiry.count(p.id)) restored.push_back(Describe(p));
    onPurchasesRestored.Emit(restored);
  });
}

void LocalStore::ReadState() {
  using eng::storage::AtomicFile;
  // The file, else the backup of the last write; an unreadable file is moved aside, never lost.
  for (const fs::path& file : {m_StateFile, AtomicFile::BackupPath(m_StateFile)}) {
    std::optional<std::string> text;
    try {
      text = AtomicFile::Read(file);
      // A missing file is no error: the backup is tried next, and if that is missing too the store
      // starts empty, as on a first run.
      if (!text) continue;
      auto doc = nlohmann::json::parse(*text);
      // at() throws when the key is missing, so "owned" and "subscriptions" are required and a
      // file without them counts as unreadable.
      for (const auto& id : doc.at("owned")) m_Owned.insert(id.get<std::string>());
      for (auto& [id, expiry] : doc.at("subscriptions").items()) {
        auto time = DateTime::Parse(expiry.get<std::string>());
        if (!time) throw std::runtime_error("/subscriptions/" + id + " is not an ISO 8601 UTC time");
        m_SubscriptionExpiry[id] = *time;
      }
      // Files written before purchases were finished have neither list.
      const auto transactions = [&doc](const char* key) {
        std::vector<Transaction> out;
        if (doc.contains(key))
          for (const auto& t : doc.at(key)) out.push_back({t.at("id").get<std::string>(), t.at("product").get<std::string>()});
        return out;
      };
      m_Unfinished = transactions("unfinished");
      m_History = transactions("history");
      if (doc.contains("nextTransaction")) m_NextTransaction = doc.at("nextTransaction").get<std::uint64_t>();
      return;
    } catch (const std::exception& e) {
      // The members are filled while parsing, so a failure half way has to be undone before the
      // backup is read, or entries of both files would mix. m_NextTransaction is read last and
      // needs no reset.
      m_Owned.clear();
      m_SubscriptionExpiry.clear();
      m_Unfinished.clear();
      m_History.clear();
      std::string aside;
      try {
        // text is empty when the read itself failed, and then nothing is moved. A failed move is
        // only left out of the message, and the loop goes on to the backup.
        if (text) aside = "; it was moved aside to " + AtomicFile::MoveAside(file).string();
      } catch (const std::exception&) {
      }
      eng::Log::Error("[Store] " + file.string() + " is unreadable (" + e.what() + ")" + aside);
    }
  }
}

void LocalStore::WriteState() const {
  // Created as an explicit array and object, so that an empty store writes [] and {}, the shapes
  // ReadState expects.
  nlohmann::json doc{{"owned", nlohmann::json::array()}, {"subscriptions", nlohmann::json::object()}};
  for (auto& id : m_Owned) doc["owned"].push_back(id);
  for (auto& [id, expiry] : m_SubscriptionExpiry) doc["subscriptions"][id] = expiry.ToText();
  const auto transactions = [](const std::vector<Transaction>& list) {
    nlohmann::json out = nlohmann::json::array();
    for (const Transaction& t : list) out.push_back({{"id", t.id}, {"product", t.product}});
    return out;
  };
  doc["unfinished"] = transactions(m_Unfinished);
  doc["history"] = transactions(m_History);
  doc["nextTransaction"] = m_NextTransaction;
  try {
    eng::storage::AtomicFile::Write(m_StateFile, doc.dump(2) + "\n");
  } catch (const std::exception& e) {
    // Logged and not thrown, so Decide still delivers the success to the game.
    eng::Log::Error(std::string("[Store] purchases are kept for this run only: ") + e.what());
  }
}

}  // namespace game::services
