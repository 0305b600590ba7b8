#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace game {

// The short number format of every counter: 999 stays 999, 1234 shows as 1.2K, 2,147,483,647 as
// 2.1B. The decimal is truncated, never rounded, so a counter never shows more than is there.
class CurrencyStr {
 public:
  // The unit suffixes, one per power of 1000.
  static constexpr std::array<const char*, 11> s_Letters{"", "K", "M", "B", "T", "q", "Q", "s", "S", "O", "N"};

  static std::string Format(int _Value);
  // The same rule for wider amounts (totals computed in 64 bits).
  static std::string Format(std::int64_t _Value);
};

}  // namespace game
