/*
 * Escapes in one pass, so an inserted '~' is not escaped again: "a/~" becomes "a~1~0".
 */
#include "engine/data/JsonPointer.h"

namespace eng {

std::string JsonPointerSegment(std::string_view key) {
  std::string out;
  out.reserve(key.size());
  for (char c : key) {
    if (c == '~') out += "~0";
    else if (c == '/') out += "~1";
    else out += c;
  }
  return out;
}

}  // namespace eng
