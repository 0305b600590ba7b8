/*
 * Calls DeliverDue on the current device's notifications each time the Events stage arrives.
 */
#include "engine/device/NotificationPump.h"

#include "engine/device/Device.h"
#include "engine/device/LocalNotifications.h"

namespace eng::device {

void NotificationPump::OnStage(FrameStage stage) {
  if (stage == FrameStage::Events) Device::Current().Notifications().DeliverDue();
}

}  // namespace eng::device
