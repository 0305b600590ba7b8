#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace eng {
class World;
}

namespace game::services {

class AdPresenter;
class Advertising;
class Analytics;
class PurchaseConfirmer;
class RemoteConfig;
class Store;

// How the local back ends are set up. The data folder holds the remote override file
// ("remote_config.json"), the analytics log ("analytics.jsonl") and the store's purchases
// ("store_purchases.json"). Without a presenter or confirmer the scripted ones are used: adverts
// are watched to the end and purchases approved, as a headless run wants.
struct LocalServicesOptions {
  std::filesystem::path dataDir;
  std::vector<std::string> remoteOverrides;  // "--remote KEY=VALUE" values
  std::filesystem::path storeCatalogue;      // JSON catalogue of the simulated store
  std::filesystem::path publisherValues;     // the publisher's remote values, under the overrides
  std::shared_ptr<AdPresenter> adPresenter;
  bool adFill = true;  // false: the simulated advert network has nothing to show
  std::shared_ptr<PurchaseConfirmer> purchaseConfirmer;
};

// The publisher services layer: the only door from the game to remote configuration, analytics,
// advertising and the store. The application creates it and installs it with a Scope; game code
// reaches it through Current(). A real network layer would come in behind the same interfaces.
class Services {
 public:
  Services(std::unique_ptr<RemoteConfig> remote, std::unique_ptr<Analytics> analytics,
           std::unique_ptr<Advertising> advertising, std::unique_ptr<Store> store);
  ~Services();
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;

  // The back ends we ship, on the world's notification queue.
  static std::unique_ptr<Services> CreateLocal(eng::World& world, const LocalServicesOptions& options);

  // The installed services; nullptr when none is installed.
  static Services* Current();
  class Scope {
   public:
    explicit Scope(Services& services);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    Services* m_Previous;
  };

  RemoteConfig& Remote() { return *m_Remote; }
  Analytics& Tracking() { return *m_Analytics; }
  Advertising& Ads() { return *m_Advertising; }
  Store& Shop() { return *m_Store; }

 private:
  std::unique_ptr<RemoteConfig> m_Remote;
  std::unique_ptr<Analytics> m_Analytics;
  std::unique_ptr<Advertising> m_Advertising;
  std::unique_ptr<Store> m_Store;
};

}  // namespace game::services
