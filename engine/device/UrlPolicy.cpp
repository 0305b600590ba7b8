/*
 * Decides whether a link may be opened, and percent-encodes text for use inside one. IsAllowed
 * checks length and characters first, then the scheme, then the port and host of web links, and
 * stops with a reason at the first failure. Market links skip the port and host checks.
 */
#include "engine/device/UrlPolicy.h"

#include <cctype>

namespace eng::device {

namespace {

constexpr std::size_t kMaxLength = 2048;

// Returns false in every case, so a check can refuse and set its reason in one return statement.
bool Refuse(std::string* reason, const char* why) {
  if (reason) *reason = why;
  return false;
}

bool IsHostChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.'; }

// The characters that may appear in the rest of a link (RFC 3986 reserved and unreserved, plus %).
bool IsUrlChar(char c) {
  if (std::isalnum(static_cast<unsigned char>(c))) return true;
  static constexpr std::string_view kAllowed = "-._~:/?#[]@!$&'()*+,;=%";
  return kAllowed.find(c) != std::string_view::npos;
}

}  // namespace

bool UrlPolicy::IsAllowed(std::string_view url, std::string* reason) {
  if (url.empty()) return Refuse(reason, "the link is empty");
  if (url.size() > kMaxLength) return Refuse(reason, "the link is too long");
  for (char c : url)
    if (!IsUrlChar(c)) return Refuse(reason, "the link holds a character that links may not contain");
  std::size_t colon = url.find(':');
  if (colon == std::string_view::npos) return Refuse(reason, "the link is not absolute");
  std::string scheme;
  // Schemes are case-insensitive, so "HTTPS" is compared as "https".
  for (char c : url.substr(0, colon)) scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::string_view rest = url.substr(colon + 1);
  if (rest.substr(0, 2) != "//") return Refuse(reason, "the link is not absolute");
  rest.remove_prefix(2);
  if (scheme == "market") {
    if (rest.empty()) return Refuse(reason, "the store link names no page");
    return true;
  }
  if (scheme != "http" && scheme != "https") return Refuse(reason, "only http, https and market links may be opened");
  // The authority ends at the first of these characters, or at the end of the link when there is
  // none. For "host:8080/a?b" it is "host:8080", which then splits into host "host" and port
  // "8080".
  std::size_t end = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, end);
  std::string_view host = authority;
  std::size_t portColon = authority.find(':');
  if (portColon != std::string_view::npos) {
    host = authority.substr(0, portColon);
    std::string_view port = authority.substr(portColon + 1);
    // Five digits at most keep the value below 100000, so the sum can't overflow before the range
    // check. A colon with no port after it is refused.
    if (port.empty() || port.size() > 5) return Refuse(reason, "the link has a bad port");
    long value = 0;
    for (char c : port) {
      if (!std::isdigit(static_cast<unsigned char>(c))) return Refuse(reason, "the link has a bad port");
      value = value * 10 + (c - '0');
    }
    if (value < 1 || value > 65535) return Refuse(reason, "the link has a bad port");
  }
  if (host.empty()) return Refuse(reason, "the link names no host");
  // An "@" is no host character, so "name@host" is refused here. With a colon, as in
  // "name:x@host", it has already failed as a bad port.
  for (char c : host)
    if (!IsHostChar(c)) return Refuse(reason, "the link's host is not a plain host name");
  // A dot at the end passes, as in a fully qualified host name.
  if (host.front() == '.' || host.front() == '-' || host.back() == '-') return Refuse(reason, "the link's host is not a plain host name");
  return true;
}

std::string UrlPolicy::EncodeQueryValue(std::string_view value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char ch : value) {
    // As a signed char, a byte above 127 would be negative and give a bad index into kHex.
    auto c = static_cast<unsigned char>(ch);
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += ch;
    } else {
      out += '%';
      // High four bits first, then the low four: a space is 0x20 and becomes "%20".
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace eng::device
