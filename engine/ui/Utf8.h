#pragma once
#include <string>
#include <string_view>

namespace eng::ui {

// UTF-8 to code points for text drawing. Bytes that are not valid UTF-8 become U+FFFD, one per
// bad byte, so a broken text still shows where it is broken.
class Utf8 {
 public:
  static std::u32string Decode(std::string_view text);
  static std::string Encode(std::u32string_view text);
};

}  // namespace eng::ui
