#pragma once
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/device/TimeSpan.h"

namespace eng::device {

// The calendar fields of an instant, in UTC or in the device's local time zone.
struct CalendarParts {
  int year = 1, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0;
  std::int64_t subSecondTicks = 0;  // 0 .. 9,999,999 (100 ns units)
  int utcOffsetMinutes = 0;         // 0 for UTC parts
};

// An instant, held as ticks of 100 ns since 0001-01-01T00:00:00 UTC. Every time the game keeps
// (offline progress, timers, daily periods) is an instant, so daylight-saving changes and time
// zones never shift a stored value; local fields are derived only for display. The text form is
// ISO 8601 in UTC ("2026-12-23T03:55:10.25Z") and reads back to the same tick. Arithmetic stays
// inside [Min, Max], so "Min + hours" and "now - Min" never overflow.
class DateTime {
 public:
  constexpr DateTime() = default;
  static constexpr DateTime Min() { return DateTime(0); }
  static DateTime Max();
  static DateTime FromTicks(std::int64_t ticks);
  static DateTime FromUnixSeconds(double seconds);
  // UTC calendar fields; nullopt when they do not name a real instant.
  static std::optional<DateTime> FromUtc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                                         std::int64_t subSecondTicks = 0);

  constexpr std::int64_t Ticks() const { return m_Ticks; }
  double ToUnixSeconds() const;
  CalendarParts Utc() const;
  CalendarParts Local() const;

  // ISO 8601, UTC, with the fraction of a second only when there is one.
  std::string ToText() const;
  // Reads "YYYY-MM-DDTHH:MM:SS[.f{1,7}]" followed by "Z" or an offset "+HH:MM" / "-HH:MM".
  static std::optional<DateTime> Parse(std::string_view text);

  DateTime operator+(TimeSpan span) const;
  DateTime operator-(TimeSpan span) const;
  TimeSpan operator-(DateTime other) const;
  DateTime& operator+=(TimeSpan span) { return *this = *this + span; }
  DateTime& operator-=(TimeSpan span) { return *this = *this - span; }
  constexpr auto operator<=>(const DateTime&) const = default;

 private:
  constexpr explicit DateTime(std::int64_t ticks) : m_Ticks(ticks) {}
  std::int64_t m_Ticks = 0;
};

}  // namespace eng::device
