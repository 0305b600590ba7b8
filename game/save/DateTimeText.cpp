/*
 * Writes date-times in one invariant form and reads that form or older local-time text. The older
 * text is scanned from left to right by a cursor: three date fields, then an optional time with an
 * AM/PM marker. The order of day and month is settled from the values, the marker, the separator
 * and finally the device's locale. The result must exist in the calendar before it is converted
 * from local time.
 */
#include "game/save/DateTimeText.h"

#include <langinfo.h>
#include <locale.h>

#include <cctype>
#include <ctime>
#include <vector>

namespace game {

using eng::device::DateTime;

namespace {

struct Cursor {
  std::string_view text;
  std::size_t pos = 0;
  bool AtEnd() const { return pos >= text.size(); }
  char Peek() const { return AtEnd() ? '\0' : text[pos]; }
  void SkipSpaces() {
    while (!AtEnd() && std::isspace(static_cast<unsigned char>(text[pos]))) ++pos;
  }
  // A run of 1..4 digits; its value and its length.
  bool Number(int& value, int& digits) {
    value = 0;
    digits = 0;
    // Takes a fifth digit on purpose: "20261" then fails as a whole instead of being split after
    // four digits, and the value stays far from overflow.
    while (!AtEnd() && std::isdigit(static_cast<unsigned char>(text[pos])) && digits < 5) {
      value = value * 10 + (text[pos] - '0');
      ++digits;
      ++pos;
    }
    return digits > 0 && digits <= 4;
  }
};

// Dropping dots and spaces makes "p.m." and "PM" compare equal.
std::string Lower(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c != '.' && !std::isspace(static_cast<unsigned char>(c))) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

std::string DateTimeText::Format(DateTime value) { return value.ToText(); }

std::optional<DateTime> DateTimeText::Parse(std::string_view text) {
  if (auto iso = DateTime::Parse(text)) return iso;
  return ParseCultureText(text);
}

bool DateTimeText::DeviceWritesDayFirst() {
  // An empty name selects the locale set in the environment; the program's global locale is left
  // as it is.
  locale_t locale = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(0));
  if (locale == static_cast<locale_t>(0)) return false;
  // Copied into a string because the returned text may not outlive the locale freed next.
  std::string format = nl_langinfo_l(D_FMT, locale);
  freelocale(locale);
  std::size_t day = format.find("%d");
  if (day == std::string::npos) day = format.find("%e");
  std::size_t month = format.find("%m");
  // "%d/%m/%Y" finds the day at 0 and the month at 3, so true; a format without both fields counts
  // as month first.
  return day != std::string::npos && month != std::string::npos && day < month;
}

std::optional<DateTime> DateTimeText::ParseCultureText(std::string_view text) {
  Cursor c{text};
  c.SkipSpaces();
  int fields[3] = {};
  int digits[3] = {};
  char separator = 0;
  for (int i = 0; i < 3; ++i) {
    if (!c.Number(fields[i], digits[i])) return std::nullopt;
    if (i == 2) break;
    char s = c.Peek();
    if (s != '/' && s != '.' && s != '-') return std::nullopt;
    // Both separators must match, so "23/12-2026" is refused.
    if (separator && s != separator) return std::nullopt;
    separator = s;
    ++c.pos;
  }
  if (c.Peek() == '.') ++c.pos;  // "23.12.2026."

  int year, month, day;
  if (digits[0] == 4) {
    year = fields[0], month = fields[1], day = fields[2];
  } else {
    if (digits[2] != 4 && digits[2] != 2) return std::nullopt;
    year = digits[2] == 2 ? 2000 + fields[2] : fields[2];
    int a = fields[0], b = fields[1];
    bool dayFirst;
    // A value above 12 can't be a month: 23/12 is day first, 12/23 month first. Only when both
    // could be months do the weaker hints count.
    if (a > 12) dayFirst = true;
    else if (b > 12) dayFirst = false;
    else {
      std::string lowered = Lower(text);
      bool twelveHour = lowered.find("am") != std::string::npos || lowered.find("pm") != std::string::npos;
      // Dotted dates are written day first in every language that uses them.
      dayFirst = !twelveHour && (separator == '.' || DeviceWritesDayFirst());
    }
    day = dayFirst ? a : b;
    month = dayFirst ? b : a;
  }

  // The time: "H:mm[:ss]" with an optional AM/PM marker before or after it.
  int hour = 0, minute = 0, second = 0;
  std::string marker;
  c.SkipSpaces();
  auto readMarker = [&] {
    std::size_t start = c.pos;
    while (!c.AtEnd() && (std::isalpha(static_cast<unsigned char>(c.Peek())) || c.Peek() == '.')) ++c.pos;
    marker = Lower(text.substr(start, c.pos - start));
    c.SkipSpaces();
  };
  if (!c.AtEnd() && std::isalpha(static_cast<unsigned char>(c.Peek()))) readMarker();
  // A date with no time after it stands for midnight.
  if (!c.AtEnd()) {
    int d = 0;
    if (!c.Number(hour, d) || d > 2 || c.Peek() != ':') return std::nullopt;
    ++c.pos;
    if (!c.Number(minute, d) || d != 2) return std::nullopt;
    if (c.Peek() == ':') {
      ++c.pos;
      if (!c.Number(second, d) || d != 2) return std::nullopt;
    }
    c.SkipSpaces();
    // A marker already read before the time is not looked for again, so a second one is left over
    // and refused below.
    if (marker.empty() && !c.AtEnd()) readMarker();
  }
  if (!c.AtEnd()) return std::nullopt;
  if (!marker.empty()) {
    if ((marker != "am" && marker != "pm") || hour < 1 || hour > 12) return std::nullopt;
    // The remainder turns 12 into 0 first: 12 AM gives 0, 12 PM gives 12 and 3 PM gives 15.
    hour = hour % 12 + (marker == "pm" ? 12 : 0);
  }
  // The calendar check: FromUtc refuses dates that do not exist (mktime would roll them over).
  if (!DateTime::FromUtc(year, month, day, hour, minute, second)) return std::nullopt;

  std::tm local{};
  // std::tm counts years from 1900 and months from 0, so December 2026 is 126 and 11.
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  local.tm_isdst = -1;  // the device's rules for that date decide
  std::time_t seconds = std::mktime(&local);
  if (seconds == static_cast<std::time_t>(-1)) return std::nullopt;
  return DateTime::FromUnixSeconds(static_cast<double>(seconds));
}

}  // namespace game
