#pragma once
#include "engine/device/DeviceHost.h"

namespace eng::device {

// The desktop host: links open in the system browser through SDL, vibrations go to the first
// game controller that can rumble, and due reminders are written to the log (the game shows its
// own banner for them through LocalNotifications::onShown).
class SdlDeviceHost final : public DeviceHost {
 public:
  SdlDeviceHost();
  ~SdlDeviceHost() override;
  SdlDeviceHost(const SdlDeviceHost&) = delete;
  SdlDeviceHost& operator=(const SdlDeviceHost&) = delete;

  bool OpenUrl(const std::string& url) override;
  bool Vibrate(HapticImpact impact) override;
  void ShowNotification(const LocalNotification& notification) override;

 private:
  void* FindRumbleController();
  void* m_Controller = nullptr;  // SDL_GameController*
  bool m_SubsystemReady = false;
};

}  // namespace eng::device
