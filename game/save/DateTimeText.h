#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/device/DateTime.h"

namespace game {

// The text form of the date-times the save keeps as text ("LastDateTime", the pop-up, daily-reward
// and subscription times). They are written as ISO 8601 in UTC ("2026-12-23T03:55:10Z"), the same on
// every device, in every language and time zone. Older saves hold the device culture's default
// text in local time ("12/23/2026 3:55:10 PM", "23/12/2026 15:55:10", "23.12.2026 15:55:10",
// "2026/12/23 15:55:10"); those still read, as the local time they were written in.
class DateTimeText {
 public:
  static std::string Format(eng::device::DateTime value);
  // The invariant form first, then the old culture forms; nullopt when neither reads.
  static std::optional<eng::device::DateTime> Parse(std::string_view text);
  // The old culture forms only. With day and month both 12 or less, an AM/PM marker means month
  // first, dots mean day first; otherwise the device's date order decides.
  static std::optional<eng::device::DateTime> ParseCultureText(std::string_view text);
  // Whether the device's language writes the day before the month (from the C library's locale).
  static bool DeviceWritesDayFirst();
};

}  // namespace game
