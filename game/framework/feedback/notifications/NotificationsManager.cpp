/*
 * Works out when each reminder is due and hands it to the device's local notifications. OnCreate
 * registers the channel that SendNotification names, so it has to run before anything is
 * scheduled. OnBegin clears the old reminders and schedules the new set, picking a random text for
 * each. The daily reminder takes its time from the registered source, both at the start and on
 * each claim; without a source it is skipped.
 */
#include "game/framework/feedback/notifications/NotificationsManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/device/Device.h"
#include "engine/device/LocalNotifications.h"

namespace game {

ENG_STRUCT(Notif);
ENG_COMPONENT(NotificationsManager);

void Notif::BindFields(eng::Fields<Notif>& f) {
  f("m_Title", &Notif::m_Title);
  f("m_Content", &Notif::m_Content);
}

void NotificationsManager::BindFields(eng::Fields<NotificationsManager>& f) {
  f("m_NbHourBeforeFirstNotification", &NotificationsManager::m_NbHourBeforeFirstNotification).Range(0, 10000);
  f("m_NbHourLimitForDailyReward", &NotificationsManager::m_NbHourLimitForDailyReward).Range(0, 24);
  f("m_6HourNotifs", &NotificationsManager::m_6HourNotifs);
  f("m_12HourNotifs", &NotificationsManager::m_12HourNotifs);
  f("m_36HourNotifs", &NotificationsManager::m_36HourNotifs);
  f("m_DailyRewardAvailableNotif", &NotificationsManager::m_DailyRewardAvailableNotif);
}

void NotificationsManager::OnCreate() {
  // The manager created last becomes the instance.
  s_Instance.Reset(this);
  GetWorld().KeepAcrossLoads(GetObject());
  m_AndroidNotifChannel = eng::device::NotificationChannel{
      .id = c_AndroidChannelId,
      .name = "Default android channel",
      .description = "Generic notifications",
      .importance = 4,
  };
  eng::device::Device::Current().Notifications().RegisterChannel(m_AndroidNotifChannel);
}

void NotificationsManager::OnTeardown() {
  // Only the current instance clears the pointer, so a replaced manager that is torn down later
  // doesn't remove its successor.
  if (s_Instance.Get() == this) s_Instance.Reset();
}

// Once per run: reminders count from the last start of the game.
void NotificationsManager::OnBegin() {
  // Cancelling comes first, because CancelAll after the calls below would drop the new reminders
  // too.
  CancelNotifications();
  if (const Notif* n = Pick(m_6HourNotifs, "m_6HourNotifs"))
    SendNotification(n->m_Title, "", n->m_Content, m_NbHourBeforeFirstNotification, 0);
  if (const Notif* n = Pick(m_12HourNotifs, "m_12HourNotifs")) SendNotification(n->m_Title, "", n->m_Content, 12, 0);
  if (const Notif* n = Pick(m_36HourNotifs, "m_36HourNotifs")) SendNotification(n->m_Title, "", n->m_Content, 36, 0);
  eng::device::TimeSpan remaining;
  // The hours are cut to a whole number and must exceed the limit. With a limit of 2, a wait of 2
  // h 50 min schedules nothing and one of 3 h does. A source that registers after this point gets
  // its first reminder on a claim.
  if (DailyRewardRemaining(remaining) && static_cast<int>(remaining.TotalHours()) > m_NbHourLimitForDailyReward)
    ScheduleDailyReward(remaining);
}

void NotificationsManager::RegisterDailyRewardSource(IDailyRewardSource& _Source) {
  // A newly registered source replaces the previous one as the place the remaining time is read
  // from.
  m_DailyRewardSource.Reset(&_Source);
  // The connection belongs to this manager and dies with the source's signal.
  _Source.OnDailyRewardClaimed().Connect(*this, [this] { SendDailyRewardNotification(); });
}

// Unlike the start of the game, a claim schedules the reminder however short the wait is.
void NotificationsManager::SendDailyRewardNotification() {
  eng::device::TimeSpan remaining;
  if (DailyRewardRemaining(remaining)) ScheduleDailyReward(remaining);
}

bool NotificationsManager::DailyRewardRemaining(eng::device::TimeSpan& _Remaining) const {
  const IDailyRewardSource* source = m_DailyRewardSource.Get();
  if (!source) return false;
  const eng::device::TimeSpan period = eng::device::TimeSpan::FromHours(c_DailyRewardPeriodHours);
  // A negative wait becomes zero and one of 30 hours becomes 24. _Remaining is written only when
  // the result is true.
  _Remaining = std::clamp(source->GetDailyRewardRemainingTime(), eng::device::TimeSpan(), period);
  return true;
}

void NotificationsManager::ScheduleDailyReward(const eng::device::TimeSpan& _Remaining) {
  const Notif* n = Pick(m_DailyRewardAvailableNotif, "m_DailyRewardAvailableNotif");
  if (!n) return;
  // The whole span, days included: only the minutes below are dropped.
  const int hours = static_cast<int>(std::floor(_Remaining.TotalHours()));
  // A wait of 5 h 42 min 30 s is sent as 5 hours and 42 minutes.
  SendNotification(n->m_Title, "", n->m_Content, hours, _Remaining.Minutes());
}

const Notif* NotificationsManager::Pick(const std::vector<Notif>& _List, const char* _ListName) {
  if (_List.empty()) {
    eng::Log::Warning("[NotificationsManager] " + GetObject().Path() + ": " + _ListName +
                      " is empty; that reminder is not scheduled");
    return nullptr;
  }
  // The pointer leads into the list itself, so it is good only until that list changes.
  return &_List[static_cast<std::size_t>(GetRandom().Range(0, static_cast<int>(_List.size())))];
}

// The delay counts from the device's current time, and hours and minutes add up. The subtitle is
// ignored.
void NotificationsManager::SendNotification(const std::string& _Title, const std::string& /*_Subtitle*/,
                                            const std::string& _Desc, int _HourCount, int _MinCount) {
  eng::device::Device& device = eng::device::Device::Current();
  eng::device::LocalNotification notification;
  // Must be the id registered in OnCreate: Android 8 and later don't show a notification whose
  // channel doesn't exist.
  notification.channelId = c_AndroidChannelId;
  notification.title = _Title;
  notification.text = _Desc;
  notification.fireTime = device.Now() + eng::device::TimeSpan::FromHours(_HourCount) +
                          eng::device::TimeSpan::FromMinutes(_MinCount);
  notification.smallIcon = "small_icon";
  notification.largeIcon = "large_icon";
  device.Notifications().Schedule(std::move(notification));
}

// Cancels every reminder, the daily one included, not just those of one list.
void NotificationsManager::CancelNotifications() { eng::device::Device::Current().Notifications().CancelAll(); }

}  // namespace game
