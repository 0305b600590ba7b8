/*
 * Evaluates keyframed curves and builds the named presets. The constructor sorts the keys, and
 * Evaluate relies on that order for its binary search. Preset and PresetNames read the same static
 * table, so a new entry there appears in both.
 */
#include "engine/core/Curve.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace eng {

Curve::Curve(std::vector<Key> keys) : m_Keys(std::move(keys)) {
  // The sort is stable, so keys that share a time keep their given order and the last of them
  // takes over just after that time.
  std::stable_sort(m_Keys.begin(), m_Keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

float Curve::Evaluate(float t) const {
  if (m_Keys.empty()) return 0;
  if (t <= m_Keys.front().time) return m_Keys.front().value;
  if (t >= m_Keys.back().time) return m_Keys.back().value;
  // Given a t that is a number, the checks above leave it strictly between the first and last
  // times, so both next and next - 1 are real keys.
  auto next = std::upper_bound(m_Keys.begin(), m_Keys.end(), t, [](float v, const Key& k) { return v < k.time; });
  const Key& k1 = *next;
  const Key& k0 = *(next - 1);
  float dt = k1.time - k0.time;
  if (dt <= 0) return k1.value;
  // An infinite tangent holds the value (a step).
  if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;
  float s = (t - k0.time) / dt;
  float s2 = s * s, s3 = s2 * s;
  float h00 = 2 * s3 - 3 * s2 + 1;
  float h10 = s3 - 2 * s2 + s;
  float h01 = -2 * s3 + 3 * s2;
  float h11 = s3 - s2;
  // Tangents are slopes per unit of time, hence the factor dt. For "easeIn" at 0.5, h01 is 0.5 and
  // h11 is -0.125, giving 0.5 - 0.125 * 2 = 0.25.
  return h00 * k0.value + h10 * k0.outTangent * dt + h01 * k1.value + h11 * k1.inTangent * dt;
}

namespace {
struct PresetEntry {
  const char* name;
  std::vector<Curve::Key> keys;
};

const std::vector<PresetEntry>& PresetTable() {
  static const std::vector<PresetEntry> table = {
      {"linear", {{0, 0, 1, 1}, {1, 1, 1, 1}}},
      {"easeIn", {{0, 0, 0, 0}, {1, 1, 2, 2}}},
      {"easeOut", {{0, 0, 2, 2}, {1, 1, 0, 0}}},
      {"easeInOut", {{0, 0, 0, 0}, {1, 1, 0, 0}}},
      {"arc", {{0, 0, 4, 4}, {0.5f, 1, 0, 0}, {1, 0, -4, -4}}},
      {"pulse", {{0, 0, 4, 4}, {0.3f, 1, 0, 0}, {1, 0, 0, 0}}},
      {"constant", {{0, 1, 0, 0}, {1, 1, 0, 0}}},
  };
  return table;
}
}  // namespace

std::optional<Curve> Curve::Preset(std::string_view name) {
  for (auto& entry : PresetTable()) {
    if (name == entry.name) {
      Curve c(entry.keys);
      c.m_Preset = entry.name;
      return c;
    }
  }
  return std::nullopt;
}

const std::vector<std::string>& Curve::PresetNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (auto& entry : PresetTable()) out.emplace_back(entry.name);
    return out;
  }();
  return names;
}

}  // namespace eng
