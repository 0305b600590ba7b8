#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "game/framework/helpers/CurrencyStr.h"

namespace game {
namespace {

struct FormatCase {
  std::int64_t value;
  const char* text;
};

TEST(CurrencyStrTest, FormatsCountersWithATruncatedDecimal) {
  const FormatCase cases[] = {
      {0, "0"},
      {7, "7"},
      {999, "999"},
      {-5, "-5"},
      {-25000, "-25000"},  // negative values are below 1000: written in full
      {1000, "1K"},
      {1050, "1K"},  // a hundreds digit of 0 shows no decimal
      {1099, "1K"},
      {1100, "1.1K"},
      {1234, "1.2K"},
      {1999, "1.9K"},  // truncated, not rounded up to 2K
      {100000, "100K"},
      {999999, "999.9K"},
      {1000000, "1M"},
      {1234567, "1.2M"},
      {999999999, "999.9M"},
      {1000000000, "1B"},
      {std::numeric_limits<std::int32_t>::max(), "2.1B"},
      {1'500'000'000'000LL, "1.5T"},
      {std::numeric_limits<std::int64_t>::max(), "9.2Q"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CurrencyStr::Format(c.value), c.text) << c.value;
    if (c.value >= std::numeric_limits<int>::min() && c.value <= std::numeric_limits<int>::max()) {
      EXPECT_EQ(CurrencyStr::Format(static_cast<int>(c.value)), c.text) << c.value;
    }
  }
}

}  // namespace
}  // namespace game
