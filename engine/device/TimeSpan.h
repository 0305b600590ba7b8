#pragma once
#include <compare>
#include <cstdint>

namespace eng::device {

// A signed length of time in ticks of 100 ns. The components (days, hours 0..23, minutes,
// seconds) carry the sign of the whole span, so a negative remainder shows negative components
// (minus one hour and a half is -1 h -30 min). Arithmetic saturates instead of overflowing.
class TimeSpan {
 public:
  static constexpr std::int64_t kTicksPerSecond = 10'000'000;
  static constexpr std::int64_t kTicksPerMinute = 60 * kTicksPerSecond;
  static constexpr std::int64_t kTicksPerHour = 60 * kTicksPerMinute;
  static constexpr std::int64_t kTicksPerDay = 24 * kTicksPerHour;

  constexpr TimeSpan() = default;
  static constexpr TimeSpan FromTicks(std::int64_t ticks) { return TimeSpan(ticks); }
  static TimeSpan FromDays(double days);
  static TimeSpan FromHours(double hours);
  static TimeSpan FromMinutes(double minutes);
  static TimeSpan FromSeconds(double seconds);
  // Days, hours, minutes and seconds added together (each may be negative).
  static TimeSpan FromParts(std::int64_t days, std::int64_t hours, std::int64_t minutes, std::int64_t seconds);

  constexpr std::int64_t Ticks() const { return m_Ticks; }

  // Whole units, truncated toward zero, with the sign of the span.
  int Days() const { return static_cast<int>(m_Ticks / kTicksPerDay); }
  int Hours() const { return static_cast<int>((m_Ticks / kTicksPerHour) % 24); }
  int Minutes() const { return static_cast<int>((m_Ticks / kTicksPerMinute) % 60); }
  int Seconds() const { return static_cast<int>((m_Ticks / kTicksPerSecond) % 60); }
  int Milliseconds() const { return static_cast<int>((m_Ticks / 10'000) % 1000); }

  double TotalDays() const { return static_cast<double>(m_Ticks) / kTicksPerDay; }
  double TotalHours() const { return static_cast<double>(m_Ticks) / kTicksPerHour; }
  double TotalMinutes() const { return static_cast<double>(m_Ticks) / kTicksPerMinute; }
  double TotalSeconds() const { return static_cast<double>(m_Ticks) / kTicksPerSecond; }

  bool IsNegative() const { return m_Ticks < 0; }
  TimeSpan operator-() const;
  TimeSpan operator+(TimeSpan other) const;
  TimeSpan operator-(TimeSpan other) const;
  TimeSpan& operator+=(TimeSpan other) { return *this = *this + other; }
  TimeSpan& operator-=(TimeSpan other) { return *this = *this - other; }
  constexpr auto operator<=>(const TimeSpan&) const = default;

 private:
  constexpr explicit TimeSpan(std::int64_t ticks) : m_Ticks(ticks) {}
  std::int64_t m_Ticks = 0;
};

// Saturating tick arithmetic shared by TimeSpan and DateTime.
std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b);
std::int64_t SaturatingSub(std::int64_t a, std::int64_t b);
std::int64_t TicksFromDouble(double value, double ticksPerUnit);

}  // namespace eng::device
