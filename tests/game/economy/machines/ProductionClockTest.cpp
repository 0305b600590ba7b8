/*
 * Checks the time arithmetic behind offline production and timers with fixed inputs: absences
 * against expected stock, waits against a fixed date, then timer text and number conversion. Each
 * expectation passes its times and amounts straight to a ProductionClock function, with no world,
 * save or frame stepping, so a failure points at the arithmetic itself.
 */
#include "game/economy/machines/ProductionClock.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace game {
namespace {

using eng::device::DateTime;
using eng::device::TimeSpan;

// The period is in seconds per unit before the offline division by 50, so at 2 s one unit takes
// 100 s of absence. An empty reminderHours leaves only the rate and the capacity to decide.
struct OfflineCase {
  const char* name;
  TimeSpan absence;
  double period;
  int stock;
  int capacity;
  std::optional<int> reminderHours;
  int expected;
};

TEST(ProductionClockTest, OfflineCreditFollowsTheRateAndNeverTakesStockAway) {
  const int big = std::numeric_limits<int>::max();
  const OfflineCase cases[] = {
      // 7200 s / 50 = 144 cycles, / 2 s = 72 units, clamped to the capacity.
      {"two hours at 2 s clamp to capacity", TimeSpan::FromHours(2), 2, 0, 10, 6, 10},
      {"two hours at 2 s with room", TimeSpan::FromHours(2), 2, 0, 100, 6, 72},
      {"added to what was there", TimeSpan::FromHours(2), 2, 20, 100, 6, 92},
      {"past the first reminder the machine is full", TimeSpan::FromHours(25), 2, 0, 100, 6, 100},
      {"without reminders only the rate counts", TimeSpan::FromHours(25), 2, 0, 1000, std::nullopt, 900},
      {"the clock set back 3 hours changes nothing", -TimeSpan::FromHours(3), 2, 4, 10, 6, 4},
      {"a zero period fills", TimeSpan::FromMinutes(1), 0, 0, 10, std::nullopt, 10},
      {"a negative period fills", TimeSpan::FromMinutes(1), -3, 1, 10, std::nullopt, 10},
      {"a year away saturates", TimeSpan::FromDays(365), 1e-9, 0, big, std::nullopt, big},
      {"a stock above capacity is brought back", TimeSpan(), 2, 15, 10, 6, 10},
      {"a negative stock is brought back", TimeSpan(), 2, -5, 10, 6, 0},
      {"less than one cycle gives nothing", TimeSpan::FromSeconds(99), 2, 3, 10, 6, 3},
  };
  // Partial units are dropped: 99 s / 50 = 1.98, / 2 s = 0.99, so the stock stays at 3.
  for (const OfflineCase& c : cases)
    EXPECT_EQ(ProductionClock::OfflineStock(c.absence, c.period, c.stock, c.capacity, c.reminderHours), c.expected)
        << c.name;
}

// The wait is the period minus the time since the start: 1 h into 4 h leaves 3 h, and 5 h gives
// minus 1 h, so zero or less means claimable.
TEST(ProductionClockTest, TheWaitIsNeverLongerThanOneFilling) {
  const DateTime now = *DateTime::FromUtc(2026, 6, 1, 12);
  const TimeSpan period = TimeSpan::FromHours(4);
  EXPECT_EQ(ProductionClock::RemainingTime(now - period, period, now), TimeSpan());  // claimable exactly at the period
  EXPECT_EQ(ProductionClock::RemainingTime(now - TimeSpan::FromHours(1), period, now), TimeSpan::FromHours(3));
  EXPECT_LT(ProductionClock::RemainingTime(now - TimeSpan::FromHours(5), period, now), TimeSpan());
  // A start in the future (a clock set back) counts as now.
  EXPECT_EQ(ProductionClock::RemainingTime(now + TimeSpan::FromDays(30), period, now), period);
  // The earliest date (no filling saved) is long past, without overflow.
  EXPECT_LT(ProductionClock::RemainingTime(DateTime::Min(), period, now), TimeSpan());
}

TEST(ProductionClockTest, TimerTextAndAmounts) {
  EXPECT_EQ(ProductionClock::FormatTimer(TimeSpan::FromParts(0, 3, 5, 7)), "03:05:07");
  EXPECT_EQ(ProductionClock::FormatTimer(TimeSpan::FromHours(30)), "30:00:00");  // whole hours, no lost day
  // Each field carries its own sign: minus 90 minutes splits into -1 hour, -30 minutes and 0
  // seconds.
  EXPECT_EQ(ProductionClock::FormatTimer(-TimeSpan::FromMinutes(90)), "-01:-30:00");
  EXPECT_EQ(ProductionClock::DropFraction(8.9), 8);
  EXPECT_EQ(ProductionClock::DropFraction(-2), 0);
  // Converting a double beyond the int range is undefined in C++, so such values have to be
  // limited before the cast.
  EXPECT_EQ(ProductionClock::DropFraction(1e30), std::numeric_limits<int>::max());
  EXPECT_EQ(ProductionClock::RoundHalfEven(2.5), 2);
  EXPECT_EQ(ProductionClock::RoundHalfEven(3.5), 4);
  EXPECT_EQ(ProductionClock::RoundHalfEven(std::numeric_limits<double>::quiet_NaN()), 0);
}

}  // namespace
}  // namespace game
