/*
 * Converts text between UTF-8 bytes and code points. Decode reads a lead byte, gathers its
 * continuation bytes and steps on by the whole length; Encode picks one to four bytes by the size
 * of the code point.
 */
#include "engine/ui/Utf8.h"

namespace eng::ui {

std::u32string Utf8::Decode(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      out.push_back(c);
      ++i;
      continue;
    }
    // n counts the continuation bytes: 0xC3 gives 1, 0xE2 gives 2, a stray 0x80 gives -1. The mask
    // below keeps the lead's payload bits, 0x1F for n = 1.
    const int n = (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    char32_t cp = n > 0 ? char32_t(c & (0x3F >> n)) : 0;
    bool ok = n > 0 && i + std::size_t(n) < s.size();
    for (int k = 1; ok && k <= n; ++k) {
      const unsigned char cc = static_cast<unsigned char>(s[i + std::size_t(k)]);
      ok = (cc >> 6) == 2;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(0xFFFD);
      // Only the lead byte is skipped, so 0xE2 followed by 'A' gives U+FFFD and then 'A'.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += std::size_t(n) + 1;
  }
  return out;
}

std::string Utf8::Encode(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) {
    if (c < 0x80) {
      out.push_back(char(c));
    } else if (c < 0x800) {
      out.push_back(char(0xC0 | (c >> 6)));
      out.push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(char(0xE0 | (c >> 12)));
      out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(char(0x80 | (c & 0x3F)));
    } else {
      out.push_back(char(0xF0 | (c >> 18)));
      out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(char(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

}  // namespace eng::ui
