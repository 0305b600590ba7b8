/*
 * Filters an address by its text alone before the device opens it; a refused one is logged and
 * gives false.
 */
#include "game/shop/ui/SafePage.h"

#include "engine/core/Log.h"
#include "engine/device/Device.h"

namespace game {

bool SafePage::IsSafe(const std::string& _Url) {
  const std::string scheme = "https://";
  // The scheme alone is refused, and so is one in capitals.
  if (_Url.size() <= scheme.size() || _Url.compare(0, scheme.size(), scheme) != 0) return false;
  const char host = _Url[scheme.size()];
  if (host == '/' || host == '.' || host == ':') return false;
  // Unsigned, so that bytes above 0x7f do not turn negative and fail the first test.
  for (unsigned char c : _Url)
    if (c <= ' ' || c == 0x7f || c == '"' || c == '\\' || c == '<' || c == '>' || c == '`') return false;
  return true;
}

bool SafePage::Open(const std::string& _Url) {
  if (!IsSafe(_Url)) {
    eng::Log::Warning("[IAPManager] Not an https page, not opened: \"" + _Url + "\"");
    return false;
  }
  return eng::device::Device::Current().OpenUrl(_Url);
}

}  // namespace game
