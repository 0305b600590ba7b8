#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/device/ManualClock.h"
#include "tests/support/TestFolder.h"
#include "game/framework/SceneWorld.h"
#include "game/services/LocalAdvertising.h"
#include "game/services/LocalAnalytics.h"
#include "game/services/LocalRemoteConfig.h"
#include "game/services/LocalStore.h"
#include "game/services/ScriptedAdPresenter.h"
#include "game/services/ScriptedPurchaseConfirmer.h"
#include "game/services/Services.h"

namespace game::testing_support {

// A world stepped by hand and installed as the scene world, a device with a manual clock, an app
// version and a fresh data folder; the local publisher services on request.
class GameTest : public ::testing::Test {
 protected:
  GameTest()
      : folder("game"),
        dir(folder.Path()),
        clock(std::make_shared<eng::device::ManualClock>(*eng::device::DateTime::FromUtc(2026, 5, 4, 10))),
        device(eng::device::DeviceOptions{.dataDir = dir, .clock = clock, .appVersion = "1.5.0", .tempDir = dir / "tmp"}),
        deviceScope(device),
        sceneScope(world) {}

  // The local services; the remote configuration reports ready `framesUntilReady` frames later.
  void InstallServices(const std::vector<std::string>& remoteOverrides = {}, int framesUntilReady = 1) {
    servicesScope.reset();
    services = std::make_unique<services::Services>(
        std::make_unique<services::LocalRemoteConfig>(world, dir / "remote_config.json", remoteOverrides, framesUntilReady),
        std::make_unique<services::LocalAnalytics>(dir / "analytics.jsonl"),
        std::make_unique<services::LocalAdvertising>(world, adPresenter = std::make_shared<services::ScriptedAdPresenter>()),
        std::make_unique<services::LocalStore>(world, storeProducts, dir / "store.json",
                                               confirmer = std::make_shared<services::ScriptedPurchaseConfirmer>()));
    servicesScope.emplace(*services);
  }

  void Frame(float dt = 1.0f / 60) { world.Frame(dt); }
  void Frames(int n, float dt = 1.0f / 60) {
    for (int i = 0; i < n; ++i) world.Frame(dt);
  }

  ::testing_support::TestFolder folder;  // first: removed last, after the world and the device
  std::filesystem::path dir;
  std::shared_ptr<eng::device::ManualClock> clock;
  eng::device::Device device;
  eng::device::Device::Scope deviceScope;
  eng::World world;
  SceneWorld::Scope sceneScope;
  std::shared_ptr<services::ScriptedAdPresenter> adPresenter;  // how the adverts of InstallServices end
  std::vector<services::SimulatedProduct> storeProducts;          // what the store of InstallServices sells
  std::shared_ptr<services::ScriptedPurchaseConfirmer> confirmer;  // how its payments end
  std::unique_ptr<services::Services> services;
  std::optional<services::Services::Scope> servicesScope;
};

}  // namespace game::testing_support
