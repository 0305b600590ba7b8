/*
 * Checks the text form of dates in saves: Format writes ISO text in UTC, and Parse reads that form
 * as well as the culture-dependent texts of older saves. Those older texts carry no zone, so their
 * meaning depends on the process time zone, which the tests set through a scoped helper.
 */
#include "game/save/DateTimeText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace game {
namespace {

using eng::device::DateTime;

// Sets the process time zone for the test and puts the old one back.
class TimeZone {
 public:
  explicit TimeZone(const char* tz) {
    // Copied at once, because setenv may invalidate the pointer from getenv. An unset TZ stays
    // nullopt, so the destructor unsets it again.
    if (const char* old = std::getenv("TZ")) m_Old = old;
    setenv("TZ", tz, 1);
    tzset();
  }
  ~TimeZone() {
    if (m_Old) setenv("TZ", m_Old->c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }

 private:
  std::optional<std::string> m_Old;
};

TEST(DateTimeTextTest, WritesInvariantUtcThatReadsBackExactly) {
  // The last argument counts units of 100 ns: 2,500,000 of them are 0.25 s, written as ".25"
  // without trailing zeros.
  DateTime t = *DateTime::FromUtc(2026, 12, 23, 3, 55, 10, 2'500'000);
  EXPECT_EQ(DateTimeText::Format(t), "2026-12-23T03:55:10.25Z");
  EXPECT_EQ(DateTimeText::Parse(DateTimeText::Format(t)), t);
  EXPECT_EQ(DateTimeText::Parse("2026-12-23T04:55:10+01:00"), *DateTime::FromUtc(2026, 12, 23, 3, 55, 10));
}

TEST(DateTimeTextTest, OldCultureTextsReadAsTheLocalTimeTheyWereWrittenIn) {
  struct Case {
    const char* tz;
    const char* text;
    const char* utc;  // expected, ISO
  };
  const Case cases[] = {
      {"UTC0", "12/23/2026 3:55:10 PM", "2026-12-23T15:55:10Z"},
      {"UTC0", "12/23/2026 12:05:00 AM", "2026-12-23T00:05:00Z"},
      {"UTC0", "5/4/2026 12:30:00 PM", "2026-05-04T12:30:00Z"},  // AM/PM: month first
      {"UTC0", "23/12/2026 15:55:10", "2026-12-23T15:55:10Z"},
      {"UTC0", "23.12.2026 15:55:10", "2026-12-23T15:55:10Z"},
      {"UTC0", "2026/12/23 15:55:10", "2026-12-23T15:55:10Z"},
      {"UTC0", "2026-12-23 15:55", "2026-12-23T15:55:00Z"},
      {"UTC0", "23/12/26 15:55:10", "2026-12-23T15:55:10Z"},
      {"CET-1CEST,M3.5.0,M10.5.0/3", "23.12.2026 15:55:10", "2026-12-23T14:55:10Z"},  // winter: UTC+1
      {"CET-1CEST,M3.5.0,M10.5.0/3", "04.07.2026 12:00:00", "2026-07-04T10:00:00Z"},  // summer: UTC+2
      {"EST5EDT,M3.2.0,M11.1.0", "12/23/2026 3:55:10 PM", "2026-12-23T20:55:10Z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tz) + " " + c.text);
    TimeZone zone(c.tz);
    auto parsed = DateTimeText::Parse(c.text);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->ToText(), c.utc);
  }
}

TEST(DateTimeTextTest, TextThatNamesNoRealInstantIsRefused) {
  // Some of these fail on range alone: month 31, February 30, hour 25, or hour 13 together with
  // PM.
  for (const char* text : {"", "yesterday", "-1", "31/31/2026 10:00:00", "2/30/2026 10:00:00 AM", "12/23/2026 13:00:00 PM",
                           "12/23/2026 25:00:00", "12-23/2026 10:00:00", "12/23/2026 10:00:00 tomorrow", "1/2/3"}) {
    EXPECT_FALSE(DateTimeText::Parse(text)) << text;
  }
}

}  // namespace
}  // namespace game
