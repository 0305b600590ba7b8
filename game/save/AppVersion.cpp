/*
 * Turns version text into a list of whole numbers and back, and orders two such lists. The older
 * numeric form passes through text in both directions, so its digits come from decimal conversion
 * and not from float arithmetic.
 */
#include "game/save/AppVersion.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace game {

std::optional<AppVersion> AppVersion::Parse(std::string_view text) {
  AppVersion version;
  if (text.empty()) return std::nullopt;
  std::size_t pos = 0;
  while (true) {
    std::size_t end = text.find('.', pos);
    std::string_view part = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    // An empty part refuses "1..2" and "1."; nine characters at most keep the value within an int.
    if (part.empty() || part.size() > 9) return std::nullopt;
    int value = 0;
    auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
    // from_chars stops at the first character it can't use, so the end check is what refuses
    // "10b".
    if (ec != std::errc() || ptr != part.data() + part.size() || value < 0) return std::nullopt;
    version.m_Parts.push_back(value);
    if (end == std::string_view::npos) break;
    pos = end + 1;
  }
  return version;
}

std::optional<AppVersion> AppVersion::FromSavedNumber(float saved) {
  if (!std::isfinite(saved) || saved < 0) return std::nullopt;
  char buffer[64];
  // The shortest text that reads back as the same float: 1.5f is "1.5", not "1.50000000".
  auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, saved, std::chars_format::fixed);
  if (ec != std::errc()) return std::nullopt;
  // Fixed notation has no exponent for Parse to trip on; 1e9f becomes ten digits and is refused
  // there.
  return Parse(std::string_view(buffer, static_cast<std::size_t>(ptr - buffer)));
}

std::string AppVersion::ToText() const {
  std::string out;
  for (std::size_t i = 0; i < m_Parts.size(); ++i) {
    if (i) out += '.';
    out += std::to_string(m_Parts[i]);
  }
  return out;
}

float AppVersion::ToSavedNumber() const {
  int major = m_Parts.empty() ? 0 : m_Parts[0];
  int minor = m_Parts.size() > 1 ? m_Parts[1] : 0;
  std::string text = std::to_string(major) + "." + std::to_string(minor);
  float value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

std::strong_ordering AppVersion::operator<=>(const AppVersion& other) const {
  std::size_t n = std::max(m_Parts.size(), other.m_Parts.size());
  for (std::size_t i = 0; i < n; ++i) {
    // 1.5 against 1.5.1 compares 0 with 1 in the third round and comes out older.
    int a = i < m_Parts.size() ? m_Parts[i] : 0;
    int b = i < other.m_Parts.size() ? other.m_Parts[i] : 0;
    if (auto c = a <=> b; c != 0) return c;
  }
  return std::strong_ordering::equal;
}

}  // namespace game
