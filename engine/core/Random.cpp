#include "engine/core/Random.h"

namespace eng {

float Random::Value() {
  // 24 random bits give every float in [0, 1] on an even grid, both ends reachable.
  std::uint32_t bits = m_Engine() >> 8;
  return static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
}

float Random::Chance() {
  std::uint32_t bits = m_Engine() >> 8;
  return static_cast<float>(bits) / static_cast<float>(1u << 24);
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

int Random::Range(int min, int max) {
  if (max <= min) return min;
  std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  // Rejection sampling keeps every value equally likely.
  std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
  std::uint64_t r;
  do {
    r = m_Engine();
  } while (r >= limit);
  return static_cast<int>(min + static_cast<std::int64_t>(r % span));
}

}  // namespace eng
