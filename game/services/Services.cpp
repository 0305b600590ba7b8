/*
 * Builds the four local back ends into one Services object and keeps the global pointer that
 * Current() returns. CreateLocal does not install what it builds; a Scope does that for as long as
 * it lives. The pointer owns nothing and has no lock around it.
 */
#include "game/services/Services.h"

#include "game/services/LocalAdvertising.h"
#include "game/services/LocalAnalytics.h"
#include "game/services/LocalRemoteConfig.h"
#include "game/services/LocalStore.h"
#include "game/services/ScriptedAdPresenter.h"

namespace game::services {

namespace {
Services* g_Installed = nullptr;
}

// Members are destroyed in reverse order of declaration, so the store goes first and the remote
// configuration last.
Services::Services(std::unique_ptr<RemoteConfig> remote, std::unique_ptr<Analytics> analytics,
                   std::unique_ptr<Advertising> advertising, std::unique_ptr<Store> store)
    : m_Remote(std::move(remote)),
      m_Analytics(std::move(analytics)),
      m_Advertising(std::move(advertising)),
      m_Store(std::move(store)) {}

Services::~Services() {
  // Clears the pointer only if it refers to this object, leaving other installed services in
  // place.
  if (g_Installed == this) g_Installed = nullptr;
}

std::unique_ptr<Services> Services::CreateLocal(eng::World& world, const LocalServicesOptions& options) {
  auto presenter = options.adPresenter ? options.adPresenter : std::make_shared<ScriptedAdPresenter>();
  auto remote = std::make_unique<LocalRemoteConfig>(world, options.publisherValues, options.dataDir / "remote_config.json",
                                                    options.remoteOverrides);
  auto analytics = std::make_unique<LocalAnalytics>(options.dataDir / "analytics.jsonl");
  auto ads = std::make_unique<LocalAdvertising>(world, presenter);
  if (!options.adFill) ads->SetFillAvailable(false);
  auto store = std::make_unique<LocalStore>(world, options.storeCatalogue, options.dataDir / "store_purchases.json",
                                            options.purchaseConfirmer);
  return std::make_unique<Services>(std::move(remote), std::move(analytics), std::move(ads), std::move(store));
}

Services* Services::Current() { return g_Installed; }

// Scopes nest and must end in reverse order: with A installed, a scope for B makes Current()
// return B, then A again.
Services::Scope::Scope(Services& services) : m_Previous(g_Installed) { g_Installed = &services; }
Services::Scope::~Scope() { g_Installed = m_Previous; }

}  // namespace game::services
