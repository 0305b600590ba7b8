#pragma once
#include <string>

#include "engine/device/DateTime.h"

namespace eng::device {

// A notification channel as the game registers it: id, name, description, importance (high is 4)
// and the on/off options, all off unless set.
struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  int importance = 3;
  bool enableLights = false;
  bool enableVibration = false;
  bool canBypassDoNotDisturb = false;
  bool canShowBadge = false;
};

// One scheduled reminder.
struct LocalNotification {
  int id = 0;  // given by the schedule
  std::string channelId;
  std::string title;
  std::string text;
  DateTime fireTime;
  std::string smallIcon;
  std::string largeIcon;
};

}  // namespace eng::device
