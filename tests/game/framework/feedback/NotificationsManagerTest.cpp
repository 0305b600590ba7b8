// Return reminders and the rating bookkeeping: each start replaces what the last one scheduled,
// the daily-reward reminder follows the time left (capped at a day), empty lists are skipped.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/data/DataLibrary.h"
#include "engine/device/LocalNotifications.h"
#include "engine/device/RatingPrompt.h"
#include "engine/device/RecordingDeviceHost.h"
#include "game/framework/feedback/notifications/NotificationsManager.h"
#include "game/framework/feedback/notifications/RateGameSettings.h"
#include "game/framework/feedback/notifications/RateManager.h"
#include "tests/game/framework/GameTestSupport.h"

namespace game {
namespace {

using eng::device::TimeSpan;

// The daily reward as the shop's manager offers it.
class FakeDailyReward : public eng::Component, public IDailyRewardSource {
 public:
  TimeSpan m_Remaining;
  // Emitted by a test to play the part of a claim.
  eng::Signal<> m_Claimed;
  TimeSpan GetDailyRewardRemainingTime() const override { return m_Remaining; }
  eng::Signal<>& OnDailyRewardClaimed() override { return m_Claimed; }
};

// Builds managers with short, known lists and reads back what is pending on the fixture's device.
// A test that starts the game twice destroys the earlier manager itself; StartGame does not.
class NotificationsManagerTest : public testing_support::GameTest {
 protected:
  ~NotificationsManagerTest() override { world.Shutdown(); }

  // One start of the game: a manager (with a daily reward left `_Remaining`, if any) that
  // schedules on its first frame.
  NotificationsManager& StartGame(std::optional<TimeSpan> _Remaining) {
    NotificationsManager* manager;
    {
      // The inner block closes the batch once the lists and hours are set, so the manager does not
      // start with empty lists.
      eng::World::CreationBatch batch(world);
      eng::Object& object = world.CreateObject("Notifications");
      manager = &object.AddComponent<NotificationsManager>();
      manager->m_NbHourBeforeFirstNotification = 6;
      manager->m_NbHourLimitForDailyReward = 2;
      manager->m_6HourNotifs = {{"Six", "six"}};
      // Both entries have the same title, so Schedule() gives the same result whichever of them is
      // picked.
      manager->m_12HourNotifs = {{"Twelve", "twelve"}, {"Twelve", "twelve again"}};
      manager->m_36HourNotifs = {{"ThirtySix", "thirty-six"}};
      manager->m_DailyRewardAvailableNotif = {{"Daily", "daily"}};
      if (_Remaining) {
        reward = &world.CreateObject("Shop").AddComponent<FakeDailyReward>();
        reward->m_Remaining = *_Remaining;
      }
    }
    // Done before the first frame, because that frame schedules the reminders and needs the time
    // left.
    if (_Remaining) manager->RegisterDailyRewardSource(*reward);
    Frame();
    return *manager;
  }
  const std::vector<eng::device::LocalNotification>& Pending() { return device.Notifications().Pending(); }
  // Hours from now to each pending reminder, by title.
  std::vector<std::pair<std::string, double>> Schedule() {
    // Keeps the order of the pending list, which the tests below compare as well.
    std::vector<std::pair<std::string, double>> out;
    for (const auto& n : Pending()) out.emplace_back(n.title, (n.fireTime - device.Now()).TotalHours());
    return out;
  }

  // Null until a start is given a time left. It points to an object of the world, so it must not
  // be used between that object's destruction and the next such start.
  FakeDailyReward* reward = nullptr;
};

TEST_F(NotificationsManagerTest, EachStartReplacesTheRemindersOfTheLastOne) {
  NotificationsManager& first = StartGame(std::nullopt);
  // The hours are compared exactly, which works because the device's time stands still between
  // scheduling and reading.
  EXPECT_EQ(Schedule(), (std::vector<std::pair<std::string, double>>{{"Six", 6}, {"Twelve", 12}, {"ThirtySix", 36}}));
  for (const auto& n : Pending()) {
    EXPECT_EQ(n.channelId, "Android_channel");
    EXPECT_EQ(n.smallIcon, "small_icon");
    EXPECT_EQ(n.largeIcon, "large_icon");
  }
  const eng::device::NotificationChannel* channel = device.Notifications().FindChannel("Android_channel");
  ASSERT_NE(channel, nullptr);
  EXPECT_EQ(channel->name, "Default android channel");
  EXPECT_EQ(channel->description, "Generic notifications");
  EXPECT_EQ(channel->importance, 4);

  // The next run, three hours later.
  world.Destroy(first.GetObject());
  // Lets the destruction take effect before the second run starts.
  Frame();
  clock->Advance(TimeSpan::FromHours(3));
  StartGame(std::nullopt);
  // Reminders left from the first run would appear here as extra entries at 3, 9 and 33 hours.
  EXPECT_EQ(Schedule(), (std::vector<std::pair<std::string, double>>{{"Six", 6}, {"Twelve", 12}, {"ThirtySix", 36}}));
}

TEST_F(NotificationsManagerTest, TheDailyReminderFollowsTheTimeLeft) {
  // The limit is set to 2 hours in StartGame. A reward due in 2.5 hours gets no reminder at start,
  // one due in 3.25 hours does, and 30 hours are cut to 24.
  const struct {
    double hoursLeft;
    std::optional<double> atStart;  // hours until the reminder scheduled at start, if any
  } cases[] = {
      {2.5, std::nullopt},  // within the limit: none at start
      {3.25, 3.25},
      {30, 24},             // a clock set back: never more than a day
      {-5, std::nullopt},   // claimable already
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hoursLeft);
    NotificationsManager& manager = StartGame(TimeSpan::FromHours(c.hoursLeft));
    std::optional<double> daily;
    for (const auto& [title, hours] : Schedule())
      if (title == "Daily") daily = hours;
    EXPECT_EQ(daily.has_value(), c.atStart.has_value());
    if (daily && c.atStart) {
      // One minute, expressed in hours.
      EXPECT_NEAR(*daily, *c.atStart, 1.0 / 60);
    }
    // Both objects go, so the next row starts with one manager and one reward and finds nothing of
    // this row's source.
    world.Destroy(manager.GetObject());
    world.Destroy(reward->GetObject());
    Frame();
  }
}

TEST_F(NotificationsManagerTest, AClaimSchedulesTheDailyReminderWhenItComesBack) {
  StartGame(TimeSpan::FromHours(2.5));
  ASSERT_EQ(Pending().size(), 3u);
  // Set before the signal is emitted, so that the manager finds the new time when it reacts to the
  // claim.
  reward->m_Remaining = TimeSpan::FromHours(23) + TimeSpan::FromMinutes(59);
  reward->m_Claimed.Emit();
  // No frame is run in between: the reminder is scheduled during the Emit itself.
  const auto schedule = Schedule();
  ASSERT_EQ(schedule.size(), 4u);
  // The daily reminder is scheduled last but stands third, between 12 and 36 hours, so the pending
  // list is in order of time here.
  EXPECT_EQ(schedule[2].first, "Daily");
  EXPECT_NEAR(schedule[2].second, 23 + 59.0 / 60, 1e-6);
}

TEST_F(NotificationsManagerTest, AnEmptyListIsSkippedWithAWarning) {
  eng::LogCapture log;
  NotificationsManager* manager;
  {
    eng::World::CreationBatch batch(world);
    // The 12-hour list is left empty on purpose. The reminders on both sides of it must still be
    // scheduled, which gives the two pending ones.
    manager = &world.CreateObject("Notifications").AddComponent<NotificationsManager>();
    manager->m_6HourNotifs = {{"Six", "six"}};
    manager->m_36HourNotifs = {{"ThirtySix", "thirty-six"}};
  }
  Frame();
  EXPECT_TRUE(log.Contains("m_12HourNotifs is empty; that reminder is not scheduled", eng::LogLevel::Warning));
  EXPECT_EQ(Pending().size(), 2u);
}

TEST_F(NotificationsManagerTest, TheRatingCountSurvivesAndTheStorePageComesFromTheSettings) {
  RateManager* rate;
  {
    eng::World::CreationBatch batch(world);
    rate = &world.CreateObject("Rate").AddComponent<RateManager>();
  }
  Frame();
  // The capture begins after the first frame, so the two warnings counted below come from the two
  // OpenUrl calls.
  eng::LogCapture log;
  EXPECT_FALSE(rate->OpenUrl());
  EXPECT_FALSE(rate->OpenUrl());
  EXPECT_EQ(log.Count(eng::LogLevel::Warning), 2) << "missing settings are looked up again at each use";
  rate->IncreaseCustomEvents();
  rate->IncreaseCustomEvents();
  EXPECT_EQ(rate->GetCustomEventCount(), 2);
  // The same count is read from the device's side, so it is not held in the component alone.
  EXPECT_EQ(device.Rating().EventCount(), 2);

  // The settings arrive (a data folder that has them).
  const std::filesystem::path content = dir / "content";
  std::filesystem::create_directories(content / "records" / "Rating");
  // The stream is a temporary: it is closed at the end of this statement, so the whole record is
  // on disk when Load reads it.
  std::ofstream(content / "records" / "Rating" / "RateGameSettings.json")
      << R"({"type": "RateGameSettings", "m_StoreId": "com.example.outpost"})";
  eng::DataLibrary withSettings;
  ASSERT_TRUE(withSettings.Load(content)) << withSettings.Errors().ToString();
  withSettings.Install(world);
  EXPECT_TRUE(rate->OpenUrl());
  const auto& urls = static_cast<eng::device::RecordingDeviceHost&>(device.Host()).OpenedUrls();
  // Just one page: the two failed calls above opened nothing. The address is the store prefix
  // followed by the id from the record.
  ASSERT_EQ(urls.size(), 1u);
  EXPECT_EQ(urls[0], "market://details?id=com.example.outpost");
}

}  // namespace
}  // namespace game
