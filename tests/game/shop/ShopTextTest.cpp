// Texts the shop writes and reads: promotion prices, the daily timer, line breaks, the pages it
// may open, the purchase script of the command line.
#include <gtest/gtest.h>

#include "game/services/PurchaseScript.h"
#include "game/shop/IAPManager.h"
#include "game/shop/daily/DailyRewardData.h"
#include "game/shop/ui/SafePage.h"
#include "game/shop/ui/ShopPack.h"

namespace game {
namespace {

using eng::device::TimeSpan;

TEST(ShopTexts, PromotionShowsTheUndiscountedPriceWithTwoDecimals) {
  struct Case {
    double price, fraction;
    const char* shown;
  };
  // The price is divided by one minus the fraction, so 3.99 at 0.2 gives 3.99 / 0.8 = 4.9875,
  // shown rounded as 4.99. A fraction of 1 would divide by zero and a larger one would turn the
  // price negative, so those, like a negative fraction, give an empty text.
  for (const Case& c : {Case{3.99, 0.2, "4.99"}, Case{1.0, 0.5, "2.00"}, Case{9.99, 0.0, "9.99"},
                        Case{3.99, 1.0, ""}, Case{3.99, 1.5, ""}, Case{3.99, -0.1, ""}})
    EXPECT_EQ(IAPManager::CalcBasePrice(c.price, c.fraction), c.shown) << c.price << " at " << c.fraction;
}

TEST(ShopTexts, DailyTimerCountsWholeHours) {
  EXPECT_EQ(DailyRewardData::FormatRemaining(TimeSpan::FromParts(0, 23, 59, 59)), "23:59:59");
  // A full day stays in the hours field as 24 and doesn't roll over to 00.
  EXPECT_EQ(DailyRewardData::FormatRemaining(TimeSpan::FromHours(24)), "24:00:00");
  EXPECT_EQ(DailyRewardData::FormatRemaining(TimeSpan::FromSeconds(61)), "00:01:01");
  // A timer that has already run out shows zero and no minus sign.
  EXPECT_EQ(DailyRewardData::FormatRemaining(TimeSpan::FromSeconds(-5)), "00:00:00");
}

TEST(ShopTexts, BackslashNBecomesALineBreak) {
  // The input holds a backslash and the letter n as two characters, which become one newline.
  EXPECT_EQ(ShopPack::ApplyLineBreaks("Coins for\\nupgrades"), "Coins for\nupgrades");
  EXPECT_EQ(ShopPack::ApplyLineBreaks("no break"), "no break");
  // Two pairs in a row give two breaks, and a lone backslash at the end is kept.
  EXPECT_EQ(ShopPack::ApplyLineBreaks("a\\n\\nb\\"), "a\n\nb\\");
}

TEST(ShopTexts, OnlyAbsoluteHttpsPagesAreOpened) {
  for (const char* url : {"https://oxygen-outpost.example.org/privacy", "https://a.b/terms?x=1"})
    EXPECT_TRUE(SafePage::IsSafe(url)) << url;
  // Besides other schemes, an https address is refused when its host is empty or when it holds a
  // space or a quote, even a single leading space.
  for (const char* url : {"", "http://a.b/", "file:///etc/passwd", "https://", "https:///x", "javascript:alert(1)",
                          "https://a.b/x y", "https://a.b/\"; rm -rf ~", "ftp://a.b", " https://a.b"})
    EXPECT_FALSE(SafePage::IsSafe(url)) << url;
}

TEST(ShopTexts, PurchaseScriptNamesEachPayment) {
  std::string error;
  auto decisions = services::ParsePurchaseScript("approve,decline,fail", error);
  ASSERT_TRUE(decisions);
  EXPECT_EQ(*decisions, (std::vector<services::PurchaseDecision>{services::PurchaseDecision::Approve,
                                                                 services::PurchaseDecision::Decline,
                                                                 services::PurchaseDecision::Fail}));
  // An empty item counts as an error wherever it stands: as the whole script, after a trailing
  // comma or between two commas.
  for (const char* bad : {"", "approve,", "buy", "approve,,fail"}) {
    EXPECT_FALSE(services::ParsePurchaseScript(bad, error)) << bad;
    EXPECT_NE(error.find("approve, decline or fail"), std::string::npos);
  }
}

}  // namespace
}  // namespace game
