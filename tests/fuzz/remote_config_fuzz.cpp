// The remote override file on arbitrary bytes: values it cannot use are logged and ignored, the
// defaults stay, nothing crashes.
#include "engine/core/World.h"
#include "game/services/LocalRemoteConfig.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::QuietLogs();
  const auto file = fuzz::ScratchDir() / "remote_config.json";
  fuzz::WriteFile(file, fuzz::Text(data, size));
  eng::World world;
  game::services::LocalRemoteConfig config(world, file, {});
  for (auto& [key, value] : config.Overrides()) {
    (void)config.GetInt(key, 0);
    (void)config.GetDouble(key, 0);
    (void)config.GetBool(key, false);
  }
  world.Shutdown();
  return 0;
}
