#pragma once
#include "engine/core/Signal.h"
#include "engine/device/TimeSpan.h"

namespace game {

// What the return reminders need of the daily reward: how long until it can be claimed again, and
// a notification on every claim. The shop's manager implements it and registers itself with
// NotificationsManager::RegisterDailyRewardSource when it is created (it lives with one game
// scene, the notifications manager with the whole run).
class IDailyRewardSource {
 public:
  virtual ~IDailyRewardSource() = default;
  virtual eng::device::TimeSpan GetDailyRewardRemainingTime() const = 0;
  virtual eng::Signal<>& OnDailyRewardClaimed() = 0;
};

}  // namespace game
