#pragma once
#include <filesystem>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/device/LocalNotification.h"

namespace eng::device {

class Device;

// Local reminders: channels, a schedule that outlives the process, cancel-all. On the desktop the
// schedule is a JSON file in the data folder; while the game runs, reminders that fall due are
// shown through the device host and announced by onShown. Reminders that fell due while the game
// was closed are dropped when the schedule is read: the player is back already.
class LocalNotifications {
 public:
  LocalNotifications(Device& device, std::filesystem::path file);

  void RegisterChannel(const NotificationChannel& channel);
  const NotificationChannel* FindChannel(std::string_view id) const;
  // Returns the reminder's id, or 0 when it was refused (unknown channel; the reason is logged).
  int Schedule(LocalNotification notification);
  // Cancels every pending reminder of the application.
  void CancelAll();
  const std::vector<LocalNotification>& Pending() const { return m_Pending; }

  // Shows and removes every reminder whose time has come; returns how many.
  int DeliverDue();

  Signal<const LocalNotification&> onShown;

 private:
  void Read();
  void Write() const;

  Device& m_Device;
  std::filesystem::path m_File;
  std::vector<NotificationChannel> m_Channels;
  std::vector<LocalNotification> m_Pending;
  int m_NextId = 1;
};

}  // namespace eng::device
