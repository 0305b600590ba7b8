#pragma once
#include <cstdint>
#include <random>

namespace eng {

// The one random generator of a world. Seeded, so that a run with the same seed replays exactly.
// The mapping from raw bits to ranges is our own, so the sequence is the same on every platform.
class Random {
 public:
  explicit Random(std::uint32_t seed = 1) { Seed(seed); }
  void Seed(std::uint32_t seed) { m_Engine.seed(seed); }

  // Uniform in [min, max], both ends included.
  float Range(float min, float max);
  // Uniform in [min, max), the maximum excluded; returns min when max <= min.
  int Range(int min, int max);
  // Uniform in [0, 1].
  float Value();
  // Uniform in [0, 1), for chances: Chance() < p happens with probability p.
  float Chance();

 private:
  std::mt19937 m_Engine;
};

}  // namespace eng
