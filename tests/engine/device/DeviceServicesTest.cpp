/*
 * Checks links, vibration and the rating prompt against a host that records requests instead of
 * carrying them out. A Device gets a temporary data folder and usually this host. The tests then
 * read back what reached the host, and LogCapture shows the refusals and fallbacks. The URL rules
 * are applied before the host is asked, and the rating count is kept in the data folder, which
 * carries it from one Device to the next.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/device/RatingPrompt.h"
#include "engine/device/RecordingDeviceHost.h"
#include "engine/device/UrlPolicy.h"
#include "tests/support/TestFolder.h"

namespace eng::device {
namespace {

namespace fs = std::filesystem;

TEST(UrlPolicy, OpensOnlyAbsoluteWebAndStoreLinks) {
  struct Case {
    const char* url;
    bool allowed;
  };
  // The scheme is matched without regard to case, must be followed by "//", and needs something
  // after that. Port 8443 passes while 99999 is above the highest port, 65535. Spaces, line breaks
  // and a user part before the host name are refused.
  const Case cases[] = {
      {"https://example.org/privacy", true},
      {"http://example.org", true},
      {"HTTPS://Example.org:8443/a/b?c=d#e", true},
      {"market://details?id=com.example.game", true},
      {"", false},
      {"example.org/privacy", false},
      {"/etc/passwd", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://example.org", false},
      {"intent://scan/#Intent;scheme=zxing;end", false},
      {"https:example.org", false},
      {"https://", false},
      {"https://exa mple.org", false},
      {"https://example.org/\nrm -rf", false},
      {"https://user@evil.example", false},
      {"https://example.org:99999", false},
      {"market://", false},
  };
  for (const Case& c : cases) EXPECT_EQ(UrlPolicy::IsAllowed(c.url), c.allowed) << c.url;
}

TEST(DeviceOpenUrl, HandsAllowedLinksToTheHostAndLogsRefusals) {
  auto host = std::make_shared<RecordingDeviceHost>();
  ::testing_support::TestFolder folder("device");
  Device device({.dataDir = folder.Path(), .host = host});
  LogCapture log;
  EXPECT_TRUE(device.OpenUrl("https://example.org/terms"));
  EXPECT_FALSE(device.OpenUrl("file:///home/player/.ssh/id_rsa"));
  // Only the allowed link is in the list, so the refused one never reached the host.
  EXPECT_EQ(host->OpenedUrls(), std::vector<std::string>{"https://example.org/terms"});
  EXPECT_TRUE(log.Contains("refused to open \"file:///home/player/.ssh/id_rsa\"", LogLevel::Warning));
  // The same link that opened above now fails, so the result also depends on the host and not only
  // on the URL rules.
  host->SetCanOpenUrls(false);
  EXPECT_FALSE(device.OpenUrl("https://example.org/terms"));
}

TEST(DeviceHaptics, WithoutAVibrationDeviceTheImpactIsLogged) {
  auto host = std::make_shared<RecordingDeviceHost>();
  ::testing_support::TestFolder folder("device");
  Device device({.dataDir = folder.Path(), .host = host});
  LogCapture log;
  device.Vibrate(HapticImpact::Heavy);
  device.Vibrate(HapticImpact::Light);
  // The requests reach the host in call order even without a vibration device. The log line comes
  // in addition to that.
  EXPECT_EQ(host->Vibrations(), (std::vector<HapticImpact>{HapticImpact::Heavy, HapticImpact::Light}));
  EXPECT_TRUE(log.Contains("heavy vibration (no vibration device)", LogLevel::Message));
}

// The first device is gone before the second is made, so the count can only come from the shared
// folder. In the store link, reserved characters of the identifier are percent-encoded: "&"
// becomes %26, "=" %3D, a space %20 and "/" %2F, while dots stay as they are.
TEST(RatingPrompt, CountSurvivesRestartsAndStorePageIsEncoded) {
  ::testing_support::TestFolder dir("device");
  auto host = std::make_shared<RecordingDeviceHost>();
  {
    Device device({.dataDir = dir, .host = host});
    EXPECT_EQ(device.Rating().EventCount(), 0);
    device.Rating().AddEvent();
    device.Rating().AddEvent();
  }
  Device restarted({.dataDir = dir, .host = host});
  EXPECT_EQ(restarted.Rating().EventCount(), 2);
  EXPECT_TRUE(restarted.Rating().OpenStorePage("com.example.outpost"));
  EXPECT_EQ(host->OpenedUrls().back(), "market://details?id=com.example.outpost");
  // An identifier can never add a query or leave the store page.
  EXPECT_EQ(RatingPrompt::StorePageUrl("a&b=c d/../x"), "market://details?id=a%26b%3Dc%20d%2F..%2Fx");
  LogCapture log;
  // An empty identifier is refused with a warning instead of opening a page for nothing.
  EXPECT_FALSE(restarted.Rating().OpenStorePage(""));
  EXPECT_TRUE(log.Contains("no store identifier", LogLevel::Warning));
}

TEST(RatingPrompt, UnreadableCountStartsAtZero) {
  ::testing_support::TestFolder dir("device");
  // Valid JSON with a text where a number belongs. It has to be written before the device is made,
  // so that the device finds it.
  std::ofstream(dir / "rating.json") << "{\"customEventCount\": \"many\"}";
  LogCapture log;
  Device device({.dataDir = dir});
  EXPECT_EQ(device.Rating().EventCount(), 0);
  EXPECT_TRUE(log.Contains("rating.json", LogLevel::Warning));
}

}  // namespace
}  // namespace eng::device
