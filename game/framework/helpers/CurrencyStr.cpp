#include "game/framework/helpers/CurrencyStr.h"

namespace game {

std::string CurrencyStr::Format(int _Value) { return Format(static_cast<std::int64_t>(_Value)); }

std::string CurrencyStr::Format(std::int64_t _Value) {
  if (_Value < 1000) return std::to_string(_Value);
  // Divide until the value before the last division fits in six digits; that last division gives
  // the whole part and its remainder the one truncated decimal.
  std::int64_t w = _Value;
  std::size_t k = 1;
  while (w > 999'999) {
    w /= 1000;
    ++k;
  }
  const std::int64_t u = w / 1000;
  const std::int64_t rest = w % 1000;
  std::string text = std::to_string(u);
  if (rest >= 100) {
    text += '.';
    text += static_cast<char>('0' + rest / 100);
  }
  text += s_Letters[k < s_Letters.size() ? k : s_Letters.size() - 1];
  return text;
}

}  // namespace game
