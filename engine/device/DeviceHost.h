#pragma once
#include <string>

#include "engine/device/HapticImpact.h"

namespace eng::device {

struct LocalNotification;

// The operating-system side of the device services: what actually opens a browser, vibrates or
// shows a reminder. The window build uses SDL; headless runs and tests use a recording host, so
// nothing leaves the process.
class DeviceHost {
 public:
  virtual ~DeviceHost() = default;
  // The URL has passed the allow-list. False when the system could not open it.
  virtual bool OpenUrl(const std::string& url) = 0;
  // False when there is no vibration device.
  virtual bool Vibrate(HapticImpact impact) = 0;
  // A reminder that fell due while the game runs.
  virtual void ShowNotification(const LocalNotification& notification) = 0;
};

}  // namespace eng::device
