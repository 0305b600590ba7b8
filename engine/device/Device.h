#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/device/DateTime.h"
#include "engine/device/HapticImpact.h"

namespace eng::device {

class Clock;
class DeviceHost;
class LocalNotifications;
class RatingPrompt;

// How a device is set up. Empty members take the defaults: the system clock, a recording host
// (nothing leaves the process), the user's data folder and the build's version.
struct DeviceOptions {
  std::filesystem::path dataDir{};
  std::shared_ptr<Clock> clock{};
  std::shared_ptr<DeviceHost> host{};
  std::string appVersion{};
  bool networkReachable = true;
  // Where temporary files go; empty: the system's temporary folder (tests give each run its own).
  std::filesystem::path tempDir{};
};

// The device the game runs on: its clock, data folder, application version, network
// reachability, the system browser, vibrations, local reminders and the rating package. The
// application creates one and installs it with a Scope; everything else reaches it through
// Current(). Tests install their own with a manual clock, a recording host and a temporary folder.
class Device {
 public:
  explicit Device(DeviceOptions options = {});
  ~Device();
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  // The installed device; without one, a default device (system clock, recording host).
  static Device& Current();
  // Installs a device for the lifetime of the scope; scopes nest.
  class Scope {
   public:
    explicit Scope(Device& device);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    Device* m_Previous;
  };

  // "$XDG_DATA_HOME/oxygen-outpost", else "$HOME/.local/share/oxygen-outpost".
  static std::filesystem::path DefaultDataDir();

  DateTime Now() const;
  Clock& GetClock() const { return *m_Clock; }
  void SetClock(std::shared_ptr<Clock> clock);
  DeviceHost& Host() const { return *m_Host; }

  const std::filesystem::path& DataDir() const { return m_DataDir; }
  std::filesystem::path TempDir() const;
  const std::string& AppVersion() const { return m_AppVersion; }
  void SetAppVersion(std::string version) { m_AppVersion = std::move(version); }
  // On the desktop reachability is a setting (a switch for tests and the debug panel).
  bool NetworkReachable() const { return m_NetworkReachable; }
  void SetNetworkReachable(bool reachable) { m_NetworkReachable = reachable; }

  // Opens an absolute http, https or market link in the system browser. Other links are refused
  // and logged; returns whether the link was handed to the system.
  bool OpenUrl(std::string_view url);
  // A vibration; without a vibration device it is only logged.
  void Vibrate(HapticImpact impact);

  LocalNotifications& Notifications();
  RatingPrompt& Rating();

 private:
  std::filesystem::path m_DataDir;
  std::filesystem::path m_TempDir;
  std::shared_ptr<Clock> m_Clock;
  std::shared_ptr<DeviceHost> m_Host;
  std::string m_AppVersion;
  bool m_NetworkReachable;
  std::unique_ptr<LocalNotifications> m_Notifications;
  std::unique_ptr<RatingPrompt> m_Rating;
};

}  // namespace eng::device
