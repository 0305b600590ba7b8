#pragma once
#include <vector>

#include "engine/device/DeviceHost.h"
#include "engine/device/LocalNotification.h"

namespace eng::device {

// A host that only logs and remembers what it was asked: the host of headless runs, and what
// tests read to see which page would have opened or which reminder would have shown.
class RecordingDeviceHost final : public DeviceHost {
 public:
  bool OpenUrl(const std::string& url) override;
  bool Vibrate(HapticImpact impact) override;
  void ShowNotification(const LocalNotification& notification) override;

  // When false, OpenUrl reports a failure (a system without a browser).
  void SetCanOpenUrls(bool can) { m_CanOpenUrls = can; }

  const std::vector<std::string>& OpenedUrls() const { return m_Urls; }
  const std::vector<HapticImpact>& Vibrations() const { return m_Vibrations; }
  const std::vector<LocalNotification>& ShownNotifications() const { return m_Shown; }

 private:
  bool m_CanOpenUrls = true;
  std::vector<std::string> m_Urls;
  std::vector<HapticImpact> m_Vibrations;
  std::vector<LocalNotification> m_Shown;
};

}  // namespace eng::device
