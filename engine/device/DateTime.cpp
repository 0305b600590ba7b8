/*
 * Converts between instants, calendar fields and ISO 8601 text. An instant is one tick count from
 * 0 to kMaxTicks, and each way of making one either clamps into that range or refuses the input.
 * Calendar work passes through day numbers: DaysFromCivil and CivilFromDays are inverses counted
 * from 1970-01-01, and kUnixEpochDays shifts them to the year 1 origin of the ticks. Utc, Local
 * and ToText split ticks through PartsFromTicks, while Parse checks its text piece by piece and
 * builds the result through FromUtc.
 */
#include "engine/device/DateTime.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace eng::device {

namespace {

constexpr std::int64_t kTicksPerDay = TimeSpan::kTicksPerDay;
constexpr std::int64_t kTicksPerSecond = TimeSpan::kTicksPerSecond;
// Days from 0001-01-01 to 1970-01-01.
constexpr std::int64_t kUnixEpochDays = 719162;
// 9999-12-31T23:59:59.9999999
constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // falls at the very end.
  y -= m <= 2;
  // Rounds down for negative years too, which keeps yoe within 0 to 399.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Day of the March-based year, with 1 March as 0. For 1970-01-01, y is 1969, era 4 and yoe 369;
  // doy is 306 and doe 135080, and 4 * 146097 + 135080 - 719468 gives 0.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// Undoes DaysFromCivil. Day 0 becomes 719468, so era is 4, doe 135080, yoe 369 and doy 306; mp is
// then 10, which maps to January, day 1, and the year steps from 1969 to 1970.
void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // The corrections remove the leap days already passed within the 400-year era, so that dividing
  // by 365 does not run into the next year too early.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(y + (month <= 2));
}

// The month must be 1 to 12, since it indexes the table. 2000 is a leap year and 1900 is not.
int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

std::int64_t Clamp(std::int64_t ticks) { return ticks < 0 ? 0 : (ticks > kMaxTicks ? kMaxTicks : ticks); }

// Expects ticks of 0 or more: division and remainder truncate toward zero, so a negative count
// would give negative time fields. utcOffsetMinutes is left at 0 for Local to fill in.
CalendarParts PartsFromTicks(std::int64_t ticks) {
  CalendarParts p;
  std::int64_t days = ticks / kTicksPerDay;
  std::int64_t inDay = ticks % kTicksPerDay;
  CivilFromDays(days - kUnixEpochDays, p.year, p.month, p.day);
  std::int64_t seconds = inDay / kTicksPerSecond;
  p.hour = static_cast<int>(seconds / 3600);
  p.minute = static_cast<int>(seconds / 60 % 60);
  p.second = static_cast<int>(seconds % 60);
  p.subSecondTicks = inDay % kTicksPerSecond;
  return p;
}

// Reads exactly `count` decimal digits.
bool Digits(std::string_view text, std::size_t& pos, int count, int& out) {
  if (pos + static_cast<std::size_t>(count) > text.size()) return false;
  out = 0;
  for (int i = 0; i < count; ++i) {
    char c = text[pos + static_cast<std::size_t>(i)];
    if (c < '0' || c > '9') return false;
    out = out * 10 + (c - '0');
  }
  // The position moves only on success; after a failure out may hold part of the number.
  pos += static_cast<std::size_t>(count);
  return true;
}

bool Expect(std::string_view text, std::size_t& pos, char c) {
  if (pos >= text.size() || text[pos] != c) return false;
  ++pos;
  return true;
}

}  // namespace

DateTime DateTime::Max() { return DateTime(kMaxTicks); }

DateTime DateTime::FromTicks(std::int64_t ticks) { return DateTime(Clamp(ticks)); }

DateTime DateTime::FromUnixSeconds(double seconds) {
  return DateTime(Clamp(SaturatingAdd(kUnixEpochDays * kTicksPerDay, TicksFromDouble(seconds, kTicksPerSecond))));
}

std::optional<DateTime> DateTime::FromUtc(int year, int month, int day, int hour, int minute, int second,
                                          std::int64_t subSecondTicks) {
  // The order matters: the month is checked before DaysInMonth uses it as an index.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
  // A second of 60 is refused, so leap seconds cannot be expressed.
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
  if (subSecondTicks < 0 || subSecondTicks >= kTicksPerSecond) return std::nullopt;
  std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + kUnixEpochDays;
  // No clamp is needed after the checks above: the first accepted instant gives 0 and the last
  // gives exactly kMaxTicks.
  std::int64_t ticks = days * kTicksPerDay + (hour * 3600LL + minute * 60LL + second) * kTicksPerSecond + subSecondTicks;
  return DateTime(ticks);
}

// A double near present-day Unix times has steps of about 2.4 ticks, so this value may not lead
// back to the same tick. Use Ticks or ToText where that matters.
double DateTime::ToUnixSeconds() const {
  return static_cast<double>(m_Ticks - kUnixEpochDays * kTicksPerDay) / kTicksPerSecond;
}

CalendarParts DateTime::Utc() const { return PartsFromTicks(m_Ticks); }

CalendarParts DateTime::Local() const {
  // The zone's offset at this instant, from the C library; instants it cannot place stay in UTC.
  std::int64_t unixSeconds = (m_Ticks - kUnixEpochDays * kTicksPerDay) / kTicksPerSecond;
  // The division above truncates toward zero, so an instant before 1970 with a fraction must go
  // down one more second: half a second before the epoch gives 0 there and -1 here. The epoch is a
  // whole second, so m_Ticks alone shows whether there is a fraction.
  if (m_Ticks < kUnixEpochDays * kTicksPerDay && (m_Ticks % kTicksPerSecond) != 0) --unixSeconds;
  std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm local{};
  if (!localtime_r(&t, &local)) return Utc();
  std::int64_t offsetSeconds = local.tm_gmtoff;
  // The shifted count serves only to split out wall-clock fields and is not an instant. The clamp
  // holds it in range when the offset crosses either end of the calendar.
  CalendarParts p = PartsFromTicks(Clamp(SaturatingAdd(m_Ticks, offsetSeconds * kTicksPerSecond)));
  p.utcOffsetMinutes = static_cast<int>(offsetSeconds / 60);
  return p;
}

std::string DateTime::ToText() const {
  CalendarParts p = Utc();
  char buffer[48];
  int n = std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", p.year, p.month, p.day, p.hour, p.minute,
                        p.second);
  std::string text(buffer, static_cast<std::size_t>(n));
  // 2,500,000 ticks print as ".2500000" and are trimmed to ".25". A nonzero fraction has a nonzero
  // digit, so the trimming stops before the point.
  if (p.subSecondTicks != 0) {
    char fraction[16];
    std::snprintf(fraction, sizeof fraction, ".%07lld", static_cast<long long>(p.subSecondTicks));
    std::string f(fraction);
    while (f.back() == '0') f.pop_back();
    text += f;
  }
  text += 'Z';
  return text;
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
  std::size_t pos = 0;
  int year, month, day, hour, minute, second;
  // Each step runs only if the one before succeeded, so the uninitialized fields are read later
  // only when all of them were filled.
  if (!Digits(text, pos, 4, year) || !Expect(text, pos, '-') || !Digits(text, pos, 2, month) || !Expect(text, pos, '-') ||
      !Digits(text, pos, 2, day) || !Expect(text, pos, 'T') || !Digits(text, pos, 2, hour) || !Expect(text, pos, ':') ||
      !Digits(text, pos, 2, minute) || !Expect(text, pos, ':') || !Digits(text, pos, 2, second))
    return std::nullopt;
  std::int64_t fraction = 0;
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    int digits = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
      // An eighth digit is finer than a tick, so the text is refused rather than rounded.
      if (++digits > 7) return std::nullopt;
      fraction = fraction * 10 + (text[pos++] - '0');
    }
    if (digits == 0) return std::nullopt;
    // Scales the digits up to ticks: ".25" gives 25 with two digits, and five more factors of ten
    // make 2,500,000.
    for (int i = digits; i < 7; ++i) fraction *= 10;
  }
  std::int64_t offsetMinutes = 0;
  if (pos < text.size() && text[pos] == 'Z') {
    ++pos;
  } else if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    int sign = text[pos++] == '-' ? -1 : 1;
    int oh, om;
    if (!Digits(text, pos, 2, oh) || !Expect(text, pos, ':') || !Digits(text, pos, 2, om) || oh > 23 || om > 59)
      return std::nullopt;
    offsetMinutes = sign * (oh * 60 + om);
  } else {
    return std::nullopt;  // a time without a zone would be read differently on every device
  }
  // Anything after the zone, even a space, makes the whole text invalid.
  if (pos != text.size()) return std::nullopt;
  std::optional<DateTime> wall = FromUtc(year, month, day, hour, minute, second, fraction);
  if (!wall) return std::nullopt;
  // The offset says how far the wall time is ahead of UTC, so it is subtracted: 05:55:10+02:00
  // becomes 03:55:10Z.
  std::int64_t ticks = wall->m_Ticks - offsetMinutes * 60 * kTicksPerSecond;
  // A valid wall time can still leave the range through its offset, as 0001-01-01T00:00:00+01:00
  // does; it is refused here, not clamped.
  if (ticks < 0 || ticks > kMaxTicks) return std::nullopt;
  return DateTime(ticks);
}

// The sum saturates before the clamp, so a huge span ends at Min or Max instead of wrapping
// around.
DateTime DateTime::operator+(TimeSpan span) const { return DateTime(Clamp(SaturatingAdd(m_Ticks, span.Ticks()))); }
DateTime DateTime::operator-(TimeSpan span) const { return DateTime(Clamp(SaturatingSub(m_Ticks, span.Ticks()))); }
// Both counts lie between 0 and kMaxTicks, so the plain difference fits in 64 bits, negative when
// other is later.
TimeSpan DateTime::operator-(DateTime other) const { return TimeSpan::FromTicks(m_Ticks - other.m_Ticks); }

}  // namespace eng::device
