/*
 * Turns absences, periods and level values into the whole stock, remaining wait and timer text of
 * a machine. The functions share no state and take the time as an argument, so the same inputs
 * give the same result.
 */
#include "game/economy/machines/ProductionClock.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace game {

int ProductionClock::OfflineStock(TimeSpan _Absence, double _Frequency, int _Stock, int _Capacity,
                                  std::optional<int> _HoursBeforeFirstReminder) {
  const int capacity = std::max(_Capacity, 0);
  const int stock = std::clamp(_Stock, 0, capacity);
  const TimeSpan absence = std::max(_Absence, TimeSpan());
  // Only whole hours count here: 7 h 59 min is 7, so it does not reach a delay of 8.
  if (_HoursBeforeFirstReminder && static_cast<long long>(absence.TotalHours()) >= *_HoursBeforeFirstReminder)
    return capacity;
  if (!(_Frequency > 0)) return capacity;  // also NaN
  const double cycles = std::floor(absence.TotalSeconds() / c_OfflineEarningsFactor);
  // Rounded down twice: 1000 s make 20 cycles, which at a frequency of 3 give 6 units, so a stock
  // of 2 becomes 8.
  const double units = std::floor(cycles / _Frequency);
  // Clamped in double: a year away with a tiny period must not overflow the conversion.
  const double total = std::clamp(static_cast<double>(stock) + units, 0.0, static_cast<double>(capacity));
  return static_cast<int>(total);
}

ProductionClock::TimeSpan ProductionClock::RemainingTime(DateTime _Start, TimeSpan _Period, DateTime _Now) {
  const TimeSpan period = std::max(_Period, TimeSpan());
  return std::min((_Start + period) - _Now, period);
}

namespace {
int ToAmount(double _Whole) {
  if (!std::isfinite(_Whole) || _Whole <= 0) return 0;
  // The limit is tested before the cast, because converting an out-of-range double to int is
  // undefined.
  return _Whole >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(_Whole);
}
}  // namespace

int ProductionClock::DropFraction(double _Value) { return ToAmount(std::trunc(_Value)); }

// The default rounding mode is to nearest with ties to even.
int ProductionClock::RoundHalfEven(double _Value) { return ToAmount(std::nearbyint(_Value)); }

std::string ProductionClock::FormatTimer(TimeSpan _Remaining) {
  // Hours come from the total ticks so that days fold into them: 25 h 3 min 4 s reads "25:03:04".
  const long long hours = _Remaining.Ticks() / TimeSpan::kTicksPerHour;
  auto two = [](long long value) {
    std::string text = value < 0 ? "-" : "";
    const long long magnitude = std::llabs(value);
    if (magnitude < 10) text += '0';
    return text + std::to_string(magnitude);
  };
  return two(hours) + ":" + two(_Remaining.Minutes()) + ":" + two(_Remaining.Seconds());
}

}  // namespace game
