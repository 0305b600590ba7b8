#pragma once
#include <string>
#include <string_view>

namespace eng::device {

// Which links the game may hand to the system browser: absolute http and https addresses with a
// host, and store links of the market scheme. Anything else (other schemes, relative paths, file
// paths, spaces or control characters) is refused, so no text can make the device run or open
// something else.
class UrlPolicy {
 public:
  // True when `url` may be opened; otherwise `reason` (when given) says why not.
  static bool IsAllowed(std::string_view url, std::string* reason = nullptr);
  // Percent-encodes a query value (RFC 3986 unreserved characters stay as they are).
  static std::string EncodeQueryValue(std::string_view value);
};

}  // namespace eng::device
