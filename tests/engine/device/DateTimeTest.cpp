/*
 * Checks date-times, time spans and the clocks that supply them: the text form and its parser,
 * signed span components, arithmetic at the limits, and local calendar fields. An instant is a
 * count of ticks starting at DateTime::Min, which is tick zero. Most expected instants come from
 * one helper that turns UTC fields into a DateTime. The zone test changes the TZ variable of the
 * whole process and must put it back before it ends.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <limits>
#include <memory>

#include "engine/device/Device.h"
#include "engine/device/ManualClock.h"
#include "tests/support/TestFolder.h"

namespace eng::device {
namespace {

// For dates that are known to be valid. A refused date records a failure and yields the minimum,
// so the test goes on without reading an empty optional. The last argument counts ticks, ten
// million to the second: 2'500'000 is a quarter of a second.
DateTime Utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, std::int64_t sub = 0) {
  auto t = DateTime::FromUtc(y, mo, d, h, mi, s, sub);
  EXPECT_TRUE(t.has_value());
  return t.value_or(DateTime::Min());
}

TEST(DateTimeText, RoundTripsToTheTick) {
  struct Case {
    DateTime time;
    const char* text;
  };
  // The fraction is written only when there is one, and without trailing zeros: 2'500'000 ticks
  // give ".25", a single tick gives ".0000001", and a whole second gives no point at all.
  const Case cases[] = {
      {DateTime::Min(), "0001-01-01T00:00:00Z"},
      {Utc(1970, 1, 1), "1970-01-01T00:00:00Z"},
      {Utc(2024, 2, 29, 23, 59, 59), "2024-02-29T23:59:59Z"},
      {Utc(2026, 12, 23, 3, 55, 10, 2'500'000), "2026-12-23T03:55:10.25Z"},
      {Utc(2026, 12, 23, 3, 55, 10, 1), "2026-12-23T03:55:10.0000001Z"},
      {DateTime::Max(), "9999-12-31T23:59:59.9999999Z"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.time.ToText(), c.text);
    auto back = DateTime::Parse(c.time.ToText());
    ASSERT_TRUE(back) << c.text;
    EXPECT_EQ(back->Ticks(), c.time.Ticks()) << c.text;
  }
}

// The offset is subtracted to reach UTC: 01:30 at +01:30 is midnight, and 19:00 at -05:00 is
// 24:00, which is midnight of the next day and here of the next year.
TEST(DateTimeText, ReadsOffsetsAsTheSameInstant) {
  EXPECT_EQ(DateTime::Parse("2026-01-01T01:30:00+01:30"), DateTime::Parse("2026-01-01T00:00:00Z"));
  EXPECT_EQ(DateTime::Parse("2025-12-31T19:00:00-05:00"), DateTime::Parse("2026-01-01T00:00:00Z"));
}

TEST(DateTimeText, RefusesAnythingElse) {
  const char* bad[] = {
      "",
      "2026-01-01T00:00:00",           // no zone: every device would read it differently
      "2026-01-01 00:00:00Z",          // not the fixed form
      "2026-13-01T00:00:00Z",          // month
      "2026-02-29T00:00:00Z",          // not a leap year
      "2026-01-01T24:00:00Z",          // hour
      "2026-01-01T00:00:60Z",          // second
      "2026-01-01T00:00:00.Z",         // empty fraction
      "2026-01-01T00:00:00.12345678Z", // finer than a tick
      "2026-01-01T00:00:00Zjunk",
      "0001-01-01T00:00:00+01:00",     // before the first instant
      "12/23/2026 03:55:10",           // a culture form
      "-1",
  };
  for (const char* text : bad) EXPECT_FALSE(DateTime::Parse(text)) << text;
}

TEST(TimeSpan, ComponentsCarryTheSignOfTheSpan) {
  struct Case {
    TimeSpan span;
    int days, hours, minutes, seconds;
    double totalSeconds;
  };
  // Components are cut towards zero and share the sign of the span. So -90 minutes is -1 hour and
  // -30 minutes, not -2 hours and +30. 59.999 seconds has 59 as its seconds component, while the
  // total keeps the fraction.
  const Case cases[] = {
      {TimeSpan::FromParts(1, 2, 3, 4), 1, 2, 3, 4, 93784},
      {TimeSpan::FromHours(25.5), 1, 1, 30, 0, 91800},
      {TimeSpan::FromMinutes(-90), 0, -1, -30, 0, -5400},
      {TimeSpan::FromParts(-2, -23, -59, -59), -2, -23, -59, -59, -259199},
      {TimeSpan::FromSeconds(59.999), 0, 0, 0, 59, 59.999},
      {TimeSpan(), 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.span.Days(), c.days);
    EXPECT_EQ(c.span.Hours(), c.hours);
    EXPECT_EQ(c.span.Minutes(), c.minutes);
    EXPECT_EQ(c.span.Seconds(), c.seconds);
    EXPECT_DOUBLE_EQ(c.span.TotalSeconds(), c.totalSeconds);
  }
}

TEST(DateTimeArithmetic, DifferencesAndExtremesStayInRange) {
  DateTime claim = Utc(2026, 12, 23, 10);
  DateTime next = claim + TimeSpan::FromHours(24);
  EXPECT_EQ(next, Utc(2026, 12, 24, 10));
  // 24 hours less one second leaves 23:59:59, the value a countdown shows just after a claim.
  TimeSpan remaining = next - (claim + TimeSpan::FromSeconds(1));
  EXPECT_EQ(remaining.Hours(), 23);
  EXPECT_EQ(remaining.Minutes(), 59);
  EXPECT_EQ(remaining.Seconds(), 59);
  // A time in the past gives a negative span.
  EXPECT_TRUE((claim - next).IsNegative());
  EXPECT_EQ((claim - next).Days(), -1);

  // The minimum date-time is a default that later code adds to and subtracts from.
  EXPECT_GT((Utc(2026, 1, 1) - DateTime::Min()).TotalDays(), 739000);
  EXPECT_EQ(DateTime::Min() + TimeSpan::FromHours(5), DateTime::FromTicks(5 * TimeSpan::kTicksPerHour));
  // Results are held at the ends of the range: five hours before the minimum is still the minimum.
  EXPECT_EQ(DateTime::Min() - TimeSpan::FromHours(5), DateTime::Min());
  // A span this long exceeds 64-bit ticks by itself, so both the conversion from days and the
  // addition have to saturate instead of wrapping round.
  EXPECT_EQ(DateTime::Max() + TimeSpan::FromDays(1e12), DateTime::Max());
  EXPECT_EQ(TimeSpan::FromDays(1e30).Ticks(), std::numeric_limits<std::int64_t>::max());
}

TEST(DeviceClock, TestsMoveTimeForwardAndBack) {
  auto clock = std::make_shared<ManualClock>(Utc(2026, 6, 1, 12));
  ::testing_support::TestFolder folder("device");
  // The device shares ownership of the clock, so the test keeps a handle with which to move time.
  Device device({.dataDir = folder.Path(), .clock = clock});
  // Makes this device the one that Device::Current() returns until the scope ends.
  Device::Scope scope(device);
  DateTime start = Device::Current().Now();
  clock->Advance(TimeSpan::FromHours(36));
  EXPECT_EQ((Device::Current().Now() - start).TotalHours(), 36);
  // 36 hours forward and 72 back leave -36 hours, so the clock must not hold time at its latest
  // value.
  clock->Advance(TimeSpan::FromDays(-3));  // the player turns the date back
  EXPECT_EQ((Device::Current().Now() - start).TotalHours(), -36);
}

TEST(DateTimeLocal, LocalFieldsFollowTheZoneWhileTheInstantStaysPut) {
  const char* old = std::getenv("TZ");
  // Copied at once, since setenv may invalidate the text that getenv returned. After this, old
  // only tells whether the variable was set.
  std::string saved = old ? old : "";
  // POSIX zones count westward, so "CET-1" is one hour ahead of UTC. The rules put the changes on
  // the last Sunday of March and of October, the latter at 03:00 local time.
  setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);  // Central Europe, with daylight saving
  tzset();
  CalendarParts winter = Utc(2026, 1, 15, 12).Local();
  CalendarParts summer = Utc(2026, 7, 15, 12).Local();
  // Half an hour before and after the autumn change: an hour apart, though the wall clock repeats.
  DateTime beforeChange = Utc(2026, 10, 25, 0, 30);
  // The clocks go back at 01:00 UTC that day. 00:30 UTC is 02:30 at +2 hours, and 01:30 UTC is
  // 02:30 again at +1 hour.
  DateTime afterChange = beforeChange + TimeSpan::FromHours(1);
  CalendarParts a = beforeChange.Local(), b = afterChange.Local();
  // The local fields are already computed, so the zone can be restored before the checks. A
  // variable that was not set is removed again instead of being left empty.
  if (old) setenv("TZ", saved.c_str(), 1);
  else unsetenv("TZ");
  tzset();
  EXPECT_EQ(winter.hour, 13);
  EXPECT_EQ(winter.utcOffsetMinutes, 60);
  EXPECT_EQ(summer.hour, 14);
  EXPECT_EQ(summer.utcOffsetMinutes, 120);
  EXPECT_EQ(a.hour, 2);
  EXPECT_EQ(b.hour, 2);
  EXPECT_EQ((afterChange - beforeChange).TotalHours(), 1.0);
}

TEST(DeviceClock, SystemClockIsNearTheCLibrarysTime) {
  double now = Clock::System()->Now().ToUnixSeconds();
  // The two clocks are read one after the other, so they are compared with a few seconds of slack.
  EXPECT_NEAR(now, static_cast<double>(std::time(nullptr)), 5.0);
  CalendarParts local = Clock::System()->Now().Local();
  EXPECT_GE(local.year, 2000);
}

}  // namespace
}  // namespace eng::device
