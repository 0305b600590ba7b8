#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/device/LocalNotification.h"
#include "game/framework/feedback/notifications/IDailyRewardSource.h"

namespace eng {
template <class C>
class Fields;
}

namespace game {

// One reminder text.
struct Notif {
  std::string m_Title;
  std::string m_Content;

  static void BindFields(eng::Fields<Notif>& f);
};

// Schedules the local reminders that call the player back: at each start of the game it cancels
// what earlier runs left, then schedules a first reminder, one at 12 and one at 36 hours, and the
// daily-reward reminder; each claim of the daily reward schedules that one again. Created once per
// run by the game manager; it outlives every reload of the game scene.
class NotificationsManager : public eng::Component {
 public:
  static constexpr const char* c_AndroidChannelId = "Android_channel";
  // The daily reward comes back once a day: a longer wait is a clock that was set back.
  static constexpr double c_DailyRewardPeriodHours = 24;

  int m_NbHourBeforeFirstNotification = 6;
  int m_NbHourLimitForDailyReward = 2;
  std::vector<Notif> m_6HourNotifs;
  std::vector<Notif> m_12HourNotifs;
  std::vector<Notif> m_36HourNotifs;
  std::vector<Notif> m_DailyRewardAvailableNotif;

  static void BindFields(eng::Fields<NotificationsManager>& f);

  static NotificationsManager* Instance() { return s_Instance.Get(); }

  void SendNotification(const std::string& _Title, const std::string& _Subtitle, const std::string& _Desc,
                        int _HourCount, int _MinCount);
  void SendDailyRewardNotification();
  void CancelNotifications();

  // The daily reward's owner announces itself here each time one is created (one per game scene);
  // its claims schedule the daily reminder until it is destroyed.
  void RegisterDailyRewardSource(IDailyRewardSource& _Source);

 protected:
  void OnCreate() override;
  void OnBegin() override;
  void OnTeardown() override;

 private:
  // A random entry of the list, or nullptr (with a warning naming the list) when it is empty.
  const Notif* Pick(const std::vector<Notif>& _List, const char* _ListName);
  // The time until the daily reward, capped at one period; nothing without a source.
  bool DailyRewardRemaining(eng::device::TimeSpan& _Remaining) const;
  void ScheduleDailyReward(const eng::device::TimeSpan& _Remaining);

  static inline eng::Ref<NotificationsManager> s_Instance;
  eng::device::NotificationChannel m_AndroidNotifChannel;
  eng::Ref<IDailyRewardSource> m_DailyRewardSource;
};

}  // namespace game
