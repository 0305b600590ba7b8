/*
 * Gives the game one access point to its clock, folders, host and helper services. The constructor
 * replaces empty options with defaults, and Current returns the device of the innermost live Scope
 * or a shared fallback. Links pass UrlPolicy before they reach the host, and the notification and
 * rating objects are created on first use with files in the data folder.
 */
#include "engine/device/Device.h"

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/device/Clock.h"
#include "engine/device/LocalNotifications.h"
#include "engine/device/RatingPrompt.h"
#include "engine/device/RecordingDeviceHost.h"
#include "engine/device/UrlPolicy.h"

#ifndef OUTPOST_APP_VERSION
#define OUTPOST_APP_VERSION "0.1.0"
#endif

namespace eng::device {

namespace fs = std::filesystem;

namespace {
// Not owned: an installed device must outlive its Scope.
Device* g_Installed = nullptr;
}

Device::Device(DeviceOptions options)
    : m_DataDir(options.dataDir.empty() ? DefaultDataDir() : std::move(options.dataDir)),
      m_TempDir(std::move(options.tempDir)),
      m_Clock(options.clock ? std::move(options.clock) : Clock::System()),
      m_Host(options.host ? std::move(options.host) : std::make_shared<RecordingDeviceHost>()),
      m_AppVersion(options.appVersion.empty() ? OUTPOST_APP_VERSION : std::move(options.appVersion)),
      m_NetworkReachable(options.networkReachable) {}

// Defined here, where the types held by the unique_ptr members are complete. Those members are
// declared last and so destroyed first, while the clock and host still exist.
Device::~Device() = default;

Device& Device::Current() {
  if (g_Installed) return *g_Installed;
  static Device fallback;
  return fallback;
}

// Each scope remembers the device it replaced, so scopes must end in reverse order of creation for
// the right one to come back.
Device::Scope::Scope(Device& device) : m_Previous(g_Installed) { g_Installed = &device; }
Device::Scope::~Scope() { g_Installed = m_Previous; }

fs::path Device::DefaultDataDir() {
  // A variable that is set but empty counts as unset.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "oxygen-outpost";
  if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share/oxygen-outpost";
  return fs::current_path() / "oxygen-outpost-data";
}

DateTime Device::Now() const { return m_Clock->Now(); }

// A null clock restores the system clock, so m_Clock is never left empty by this call.
void Device::SetClock(std::shared_ptr<Clock> clock) { m_Clock = clock ? std::move(clock) : Clock::System(); }

fs::path Device::TempDir() const {
  if (!m_TempDir.empty()) return m_TempDir;
  std::error_code ec;
  fs::path dir = fs::temp_directory_path(ec);
  // Without a usable system folder, temporary files go under the data folder. The path is only
  // computed here; the directory is not created.
  return ec ? m_DataDir / "tmp" : dir / "oxygen-outpost";
}

bool Device::OpenUrl(std::string_view url) {
  std::string reason;
  if (!UrlPolicy::IsAllowed(url, &reason)) {
    Log::Warning("device: refused to open \"" + std::string(url) + "\": " + reason);
    return false;
  }
  return m_Host->OpenUrl(std::string(url));
}

void Device::Vibrate(HapticImpact impact) {
  if (!m_Host->Vibrate(impact)) Log::Message(std::string("device: ") + HapticImpactName(impact) + " vibration (no vibration device)");
}

LocalNotifications& Device::Notifications() {
  // Built on first request; later calls return the same object, so references stay valid as long
  // as the device.
  if (!m_Notifications) m_Notifications = std::make_unique<LocalNotifications>(*this, m_DataDir / "notifications.json");
  return *m_Notifications;
}

RatingPrompt& Device::Rating() {
  if (!m_Rating) m_Rating = std::make_unique<RatingPrompt>(*this, m_DataDir / "rating.json");
  return *m_Rating;
}

}  // namespace eng::device
