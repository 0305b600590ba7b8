#pragma once
#include <optional>
#include <string>

#include "engine/device/DateTime.h"
#include "engine/device/TimeSpan.h"

namespace game {

// The time rules of the production machines, kept apart from the machines so that every clock
// case (a clock set back, a period of zero, a year away) is decided in one place. Times are UTC
// instants; a clock moved back never takes anything away, and no wait is ever longer than its
// period.
class ProductionClock {
 public:
  using DateTime = eng::device::DateTime;
  using TimeSpan = eng::device::TimeSpan;

  // While the game is closed an extractor works this many times slower.
  static constexpr double c_OfflineEarningsFactor = 50.0;

  // The stock after an absence: one unit per period × c_OfflineEarningsFactor seconds, up to the
  // capacity; an absence of at least the first reminder's delay (hours, when the reminders are
  // known) fills the machine. A negative absence counts as none and a period of 0 or less fills
  // the machine. The result is always within [0, capacity].
  static int OfflineStock(TimeSpan _Absence, double _Frequency, int _Stock, int _Capacity,
                          std::optional<int> _HoursBeforeFirstReminder);

  // The wait left of a filling that started at `_Start` and lasts `_Period`: at most the period
  // (a start in the future counts as now); zero or less once claimable.
  static TimeSpan RemainingTime(DateTime _Start, TimeSpan _Period, DateTime _Now);

  // Level values are floats; the amounts made from them are whole, never negative, within int range.
  static int DropFraction(double _Value);
  static int RoundHalfEven(double _Value);

  // "HH:MM:SS" with the whole hours, so a wait of more than a day still reads right; a negative
  // remainder shows negative components.
  static std::string FormatTimer(TimeSpan _Remaining);
};

}  // namespace game
