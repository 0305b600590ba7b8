/*
 * Appends each request to a list instead of carrying it out. OpenUrl answers with the result set
 * through SetCanOpenUrls, while Vibrate reports failure every time.
 */
#include "engine/device/RecordingDeviceHost.h"

#include "engine/core/Log.h"

namespace eng::device {

bool RecordingDeviceHost::OpenUrl(const std::string& url) {
  // Recorded whatever the result, so links that fail are listed too.
  m_Urls.push_back(url);
  Log::Message("device: open " + url + (m_CanOpenUrls ? " (not opened: no browser in this run)" : " failed"));
  return m_CanOpenUrls;
}

bool RecordingDeviceHost::Vibrate(HapticImpact impact) {
  m_Vibrations.push_back(impact);
  return false;  // no vibration device here; the caller logs the impact
}

void RecordingDeviceHost::ShowNotification(const LocalNotification& notification) {
  m_Shown.push_back(notification);
  Log::Message("device: reminder \"" + notification.title + "\": " + notification.text);
}

}  // namespace eng::device
