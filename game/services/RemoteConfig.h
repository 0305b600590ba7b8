#pragma once
#include <string_view>

#include "engine/core/Signal.h"

namespace game::services {

// Remote configuration: tuning values looked up by key ("B_", "I_" or "F_" and the value's name),
// each with the caller's built-in default. Lookups are in-memory and never block. Initialized()
// turns true once, some frames after start, and onInitialized is raised then, on the main thread.
class RemoteConfig {
 public:
  virtual ~RemoteConfig() = default;

  virtual bool GetBool(std::string_view key, bool defaultValue) const = 0;
  virtual int GetInt(std::string_view key, int defaultValue) const = 0;
  virtual double GetDouble(std::string_view key, double defaultValue) const = 0;
  template <class T>
  T Get(std::string_view key, T defaultValue) const;

  virtual bool Initialized() const = 0;
  eng::Signal<> onInitialized;
};

template <>
inline bool RemoteConfig::Get<bool>(std::string_view key, bool defaultValue) const { return GetBool(key, defaultValue); }
template <>
inline int RemoteConfig::Get<int>(std::string_view key, int defaultValue) const { return GetInt(key, defaultValue); }
template <>
inline double RemoteConfig::Get<double>(std::string_view key, double defaultValue) const { return GetDouble(key, defaultValue); }

}  // namespace game::services
