#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// A designer curve: keyframes with in and out tangents, evaluated by cubic Hermite interpolation
// between keys and held at the first and last values outside them. Used for easing, heights,
// sizes, alphas and pulses.
class Curve {
 public:
  struct Key {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
    bool operator==(const Key&) const = default;
  };

  Curve() = default;
  explicit Curve(std::vector<Key> keys);

  float Evaluate(float t) const;
  const std::vector<Key>& Keys() const { return m_Keys; }
  bool Empty() const { return m_Keys.empty(); }
  // The preset this curve was made from, if any; kept so data written back names it again.
  const std::string& PresetName() const { return m_Preset; }
  bool operator==(const Curve& other) const { return m_Keys == other.m_Keys; }

  // Named presets: "linear", "easeIn", "easeOut", "easeInOut", "arc" (0 -> 1 -> 0, a jump's
  // height), "pulse" (a quick rise to 1 and a slower fall back to 0), "constant" (always 1).
  static std::optional<Curve> Preset(std::string_view name);
  static const std::vector<std::string>& PresetNames();
  static Curve Linear() { return *Preset("linear"); }

 private:
  std::vector<Key> m_Keys;  // sorted by time
  std::string m_Preset;
};

}  // namespace eng
