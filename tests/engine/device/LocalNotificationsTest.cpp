/*
 * Follows reminders from scheduling through storage to display, with a clock moved by hand and a
 * host that records what is shown. A channel has to be registered before a reminder for it is
 * accepted. The schedule is kept in the data folder, so a second Device on the same folder plays
 * the part of the next run. While a world runs, NotificationPump shows the reminders that have
 * come due. Those that came due while no device existed are dropped on loading.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/device/LocalNotifications.h"
#include "engine/device/ManualClock.h"
#include "engine/device/NotificationPump.h"
#include "engine/device/RatingPrompt.h"
#include "engine/device/RecordingDeviceHost.h"
#include "tests/support/TestFolder.h"

namespace eng::device {
namespace {

namespace fs = std::filesystem;

class LocalNotificationsTest : public testing::Test {
 protected:
  // Every device made here shares the fixture's folder, clock and host, so a later one sees the
  // stored schedule and the moved time of an earlier one.
  std::unique_ptr<Device> MakeDevice() {
    return std::make_unique<Device>(DeviceOptions{.dataDir = dir, .clock = clock, .host = host});
  }
  static NotificationChannel Channel() { return {"Android_channel", "Default android channel", "Generic notifications", 4}; }
  // The id is left at 0, and Schedule returns the one it assigns. The due time is fixed when this
  // is called, so moving the clock afterwards brings the reminder closer.
  LocalNotification Reminder(const std::string& title, double hours) {
    return {0, "Android_channel", title, "Come back!", clock->Now() + TimeSpan::FromHours(hours), "small_icon", "large_icon"};
  }

  ::testing_support::TestFolder dir{"notifications"};
  // Time stands still until a test advances it, which makes due times exact.
  std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(*DateTime::FromUtc(2026, 3, 1, 9));
  std::shared_ptr<RecordingDeviceHost> host = std::make_shared<RecordingDeviceHost>();
};

TEST_F(LocalNotificationsTest, ScheduleOutlivesTheProcessAndDueOnesShowWhileRunning) {
  {
    auto device = MakeDevice();
    device->Notifications().RegisterChannel(Channel());
    // Added in the order 12, 6, 36 hours, so that the sorted result below cannot come from
    // insertion order. A positive return value is the id; 0 means refused.
    EXPECT_GT(device->Notifications().Schedule(Reminder("Twelve hours", 12)), 0);
    EXPECT_GT(device->Notifications().Schedule(Reminder("Six hours", 6)), 0);
    EXPECT_GT(device->Notifications().Schedule(Reminder("Thirty-six hours", 36)), 0);
  }
  auto device = MakeDevice();  // the next run reads the schedule back
  auto& pending = device->Notifications().Pending();
  ASSERT_EQ(pending.size(), 3u);
  EXPECT_EQ(pending[0].title, "Six hours");  // in firing order
  EXPECT_EQ(pending[0].smallIcon, "small_icon");
  EXPECT_EQ(pending[0].largeIcon, "large_icon");

  // The pump is not handed a device, so the scope has to be in place before the first frame.
  Device::Scope scope(*device);
  World world;
  world.AddSystem<NotificationPump>();
  std::vector<std::string> shown;
  device->Notifications().onShown.Connect([&](const LocalNotification& n) { shown.push_back(n.title); });
  // A frame does not move the manual clock, so nothing is due yet.
  world.Frame(0.02f);
  EXPECT_TRUE(shown.empty());
  // 13 hours is past the 6 and 12 hour reminders but short of the 36 hour one. Both appear in a
  // single frame, earliest first.
  clock->Advance(TimeSpan::FromHours(13));
  world.Frame(0.02f);
  EXPECT_EQ(shown, (std::vector<std::string>{"Six hours", "Twelve hours"}));
  EXPECT_EQ(host->ShownNotifications().size(), 2u);
  EXPECT_EQ(device->Notifications().Pending().size(), 1u);
  EXPECT_EQ(MakeDevice()->Notifications().Pending().size(), 1u);  // shown ones are gone from the file too
}

TEST_F(LocalNotificationsTest, CancelAllEmptiesTheStoredSchedule) {
  auto device = MakeDevice();
  device->Notifications().RegisterChannel(Channel());
  device->Notifications().Schedule(Reminder("A", 1));
  device->Notifications().CancelAll();
  EXPECT_TRUE(device->Notifications().Pending().empty());
  // A new device reads the folder again, which shows that the stored schedule was emptied as well
  // as the one in memory.
  EXPECT_TRUE(MakeDevice()->Notifications().Pending().empty());
}

TEST_F(LocalNotificationsTest, RemindersDueWhileClosedAreNotShownOnReturn) {
  {
    auto device = MakeDevice();
    device->Notifications().RegisterChannel(Channel());
    device->Notifications().Schedule(Reminder("Soon", 1));
    device->Notifications().Schedule(Reminder("Later", 48));
  }
  // No device exists while the clock moves. The reminder at 1 hour passes in that gap; the one at
  // 48 hours still has 43 to go.
  clock->Advance(TimeSpan::FromHours(5));
  auto device = MakeDevice();
  ASSERT_EQ(device->Notifications().Pending().size(), 1u);
  EXPECT_EQ(device->Notifications().Pending()[0].title, "Later");
  // Returns how many were shown. Zero means that the missed reminder was really dropped and is not
  // shown late.
  EXPECT_EQ(device->Notifications().DeliverDue(), 0);
}

TEST_F(LocalNotificationsTest, RefusesUnknownChannelsAndSurvivesABadFile) {
  LogCapture log;
  {
    auto device = MakeDevice();
    // No channel has been registered in this run, so the reminder is refused with 0 and an error
    // in the log.
    EXPECT_EQ(device->Notifications().Schedule(Reminder("Nowhere", 1)), 0);
    EXPECT_TRUE(log.Contains("no channel \"Android_channel\"", LogLevel::Error));
  }
  // The title is a number instead of a text. The first device is already gone, so it cannot write
  // over this file.
  std::ofstream(dir / "notifications.json") << "{\"pending\": [{\"id\": 1, \"channel\": \"Android_channel\", \"title\": 3}]}";
  auto device = MakeDevice();
  EXPECT_TRUE(device->Notifications().Pending().empty());
  EXPECT_TRUE(log.Contains("notifications.json is unreadable (/pending/0/title is not a text)", LogLevel::Warning));
}

TEST_F(LocalNotificationsTest, AnUnwritableDataFolderKeepsTheScheduleForThisRun) {
  // A plain file in place of the folder makes every write below that path fail, whatever rights
  // the user running the test has.
  fs::remove_all(dir);
  std::ofstream(dir.Path()) << "a file where the data folder should be";
  LogCapture log;
  auto device = MakeDevice();
  device->Notifications().RegisterChannel(Channel());
  // A failed save does not fail the call: the reminder still gets an id and stays pending in
  // memory.
  EXPECT_GT(device->Notifications().Schedule(Reminder("A", 1)), 0);
  EXPECT_EQ(device->Notifications().Pending().size(), 1u);
  EXPECT_TRUE(log.Contains("the schedule is kept for this run only", LogLevel::Warning));
  // The rating count follows the same rule, counting on in memory with a warning.
  device->Rating().AddEvent();
  EXPECT_EQ(device->Rating().EventCount(), 1);
  EXPECT_TRUE(log.Contains("the event count is kept for this run only", LogLevel::Warning));
  // Removes the plain file that took the place of the folder.
  fs::remove(dir);
}

}  // namespace
}  // namespace eng::device
