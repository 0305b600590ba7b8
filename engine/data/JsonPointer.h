#pragma once
#include <string>
#include <string_view>

namespace eng {

// Escapes one key for use in a JSON pointer ("/objects/2/m_Speed"): '~' becomes "~0" and '/'
// becomes "~1", so keys holding those characters still name exactly one place in messages.
std::string JsonPointerSegment(std::string_view key);

}  // namespace eng
