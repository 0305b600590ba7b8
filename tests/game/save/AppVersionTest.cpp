/*
 * Checks how dotted version text is parsed, ordered and converted to and from the single float
 * that older saves kept.
 */
#include "game/save/AppVersion.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(AppVersionTest, ComparesPartByPartAsNumbers) {
  struct Case {
    const char* a;
    const char* b;
    int order;  // sign of a <=> b
  };
  // Missing parts count as zero, so 1.5 equals 1.5.0. 1.10 ranks above 1.9 because 10 > 9, while
  // as floats 1.1 would rank below 1.9.
  const Case cases[] = {
      {"1.10", "1.9", 1}, {"1.50", "1.55", -1}, {"1.5", "1.5.0", 0}, {"2.0.1", "2.0.0", 1}, {"0.1.0", "0.1", 0}, {"10.0", "9.99", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
    auto a = AppVersion::Parse(c.a), b = AppVersion::Parse(c.b);
    ASSERT_TRUE(a && b);
    auto order = *a <=> *b;
    EXPECT_EQ(order < 0 ? -1 : order > 0 ? 1 : 0, c.order);
  }
}

TEST(AppVersionTest, RefusesTextThatIsNotDottedWholeNumbers) {
  for (const char* text : {"", "1.", ".5", "1..2", "1,5", "1.5-beta", "v1.5", "-1.5", "1.5 ", "99999999999"})
    EXPECT_FALSE(AppVersion::Parse(text)) << text;
}

TEST(AppVersionTest, ReadsTheNumberOlderSavesKept) {
  EXPECT_EQ(AppVersion::FromSavedNumber(1.5f)->ToText(), "1.5");
  EXPECT_EQ(AppVersion::FromSavedNumber(1.9f)->ToText(), "1.9");
  EXPECT_EQ(AppVersion::FromSavedNumber(2.0f)->ToText(), "2");
  EXPECT_FALSE(AppVersion::FromSavedNumber(-1.0f));
  // The float has no room for the third part, so 1.5.3 comes back as 1.5.
  EXPECT_FLOAT_EQ(AppVersion::Parse("1.5.3")->ToSavedNumber(), 1.5f);
}

}  // namespace
}  // namespace game
