#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "game/services/RemoteConfig.h"

namespace eng {
class World;
}

namespace game::services {

// The remote configuration we ship: every value at the caller's built-in default unless it is
// served by the publisher's values file or overridden, first by a JSON file in the data folder ({"I_TARGET_FRAMERATE": 30, ...}), then by
// "--remote KEY=VALUE" options. The key's prefix gives the type: B_ true/false, I_ a 32-bit whole
// number, F_ a number. A value of the wrong type is logged (with the file and JSON path, or the
// option) and ignored. Ready one frame after it is created, like a service that answers quickly.
class LocalRemoteConfig final : public RemoteConfig {
 public:
  using Value = std::variant<bool, int, double>;

  // A missing override file is no override.
  LocalRemoteConfig(eng::World& world, const std::filesystem::path& overrideFile,
                    const std::vector<std::string>& commandLineOverrides, int framesUntilReady = 1);
  // With the publisher's own values first (a file shipped with the game, in the same format), under
  // the player's override file and the options.
  LocalRemoteConfig(eng::World& world, const std::filesystem::path& publisherFile,
                    const std::filesystem::path& overrideFile, const std::vector<std::string>& commandLineOverrides,
                    int framesUntilReady = 1);

  bool GetBool(std::string_view key, bool defaultValue) const override;
  int GetInt(std::string_view key, int defaultValue) const override;
  double GetDouble(std::string_view key, double defaultValue) const override;
  bool Initialized() const override { return m_Initialized; }

  const std::map<std::string, Value, std::less<>>& Overrides() const { return m_Values; }

 private:
  void ReadFile(const std::filesystem::path& file);
  void ReadOption(const std::string& option);

  std::map<std::string, Value, std::less<>> m_Values;
  bool m_Initialized = false;
  std::shared_ptr<int> m_Alive = std::make_shared<int>(0);
};

}  // namespace game::services
