#pragma once
#include <string>

namespace game {

// Opens one of the publisher's pages in the system browser: only an absolute https address
// without spaces or control characters, so a damaged setting can never run something else.
class SafePage {
 public:
  static bool IsSafe(const std::string& _Url);
  static bool Open(const std::string& _Url);
};

}  // namespace game
