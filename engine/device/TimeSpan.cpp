/*
 * Builds time spans from larger units and does their arithmetic on 64-bit ticks. A result that
 * doesn't fit becomes the nearest limit, and the free functions hold that rule so that other code
 * can share it.
 */
#include "engine/device/TimeSpan.h"

#include <cmath>
#include <limits>

namespace eng::device {

namespace {
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
}  // namespace

std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
  std::int64_t out;
  // A sum overflows only when both operands have the same sign, so the sign of b tells which limit
  // was passed.
  if (__builtin_add_overflow(a, b, &out)) return b > 0 ? kMax : kMin;
  return out;
}

std::int64_t SaturatingSub(std::int64_t a, std::int64_t b) {
  std::int64_t out;
  // Subtracting a negative b can only raise the result, so that overflow is at the top: 0 minus
  // kMin gives kMax.
  if (__builtin_sub_overflow(a, b, &out)) return b < 0 ? kMax : kMin;
  return out;
}

std::int64_t TicksFromDouble(double value, double ticksPerUnit) {
  // NaN would fail both range checks below, and casting it to an integer is undefined.
  if (std::isnan(value)) return 0;
  double ticks = std::round(value * ticksPerUnit);
  // 2^63 is exactly representable; anything at or beyond it saturates.
  if (ticks >= 9.2233720368547758e18) return kMax;
  if (ticks <= -9.2233720368547758e18) return kMin;
  return static_cast<std::int64_t>(ticks);
}

TimeSpan TimeSpan::FromDays(double days) { return TimeSpan(TicksFromDouble(days, kTicksPerDay)); }
TimeSpan TimeSpan::FromHours(double hours) { return TimeSpan(TicksFromDouble(hours, kTicksPerHour)); }
TimeSpan TimeSpan::FromMinutes(double minutes) { return TimeSpan(TicksFromDouble(minutes, kTicksPerMinute)); }
TimeSpan TimeSpan::FromSeconds(double seconds) { return TimeSpan(TicksFromDouble(seconds, kTicksPerSecond)); }

TimeSpan TimeSpan::FromParts(std::int64_t days, std::int64_t hours, std::int64_t minutes, std::int64_t seconds) {
  auto scaled = [](std::int64_t n, std::int64_t unit) {
    std::int64_t out;
    if (__builtin_mul_overflow(n, unit, &out)) return n > 0 ? kMax : kMin;
    return out;
  };
  // Parts of mixed sign offset each other: 1 day, -1 hour and 30 minutes give 23.5 hours, or
  // 846,000,000,000 ticks. Each part is clamped before it is added.
  std::int64_t t = scaled(days, kTicksPerDay);
  t = SaturatingAdd(t, scaled(hours, kTicksPerHour));
  t = SaturatingAdd(t, scaled(minutes, kTicksPerMinute));
  t = SaturatingAdd(t, scaled(seconds, kTicksPerSecond));
  return TimeSpan(t);
}

// The negation of kMin doesn't fit in 64 bits, so it becomes kMax.
TimeSpan TimeSpan::operator-() const { return TimeSpan(m_Ticks == kMin ? kMax : -m_Ticks); }
TimeSpan TimeSpan::operator+(TimeSpan other) const { return TimeSpan(SaturatingAdd(m_Ticks, other.m_Ticks)); }
TimeSpan TimeSpan::operator-(TimeSpan other) const { return TimeSpan(SaturatingSub(m_Ticks, other.m_Ticks)); }

}  // namespace eng::device
