#pragma once
#include <string>
#include <string_view>

namespace eng {

// Text from outside (a file's bytes, a command-line argument) made safe to show on a terminal:
// control characters other than tab and bytes that are not valid UTF-8 become "\xNN", so a
// malformed file cannot move the cursor, change colours or garble the screen. Valid UTF-8 (accents,
// symbols) is kept as it is.
std::string PrintableText(std::string_view text);

}  // namespace eng
