#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// Named layers of objects. Physics contacts are dispatched by the layer of the other volume, and
// cameras cull by drawing layer. The table holds the names the game uses; more can be defined.
class Layers {
 public:
  static constexpr int kMaxLayers = 32;
  static constexpr int kDefault = 0;

  // The layer's number, or -1 when no layer has that name.
  static int ByName(std::string_view name);
  // The layer's name, or an empty string for an unused number.
  static const std::string& NameOf(int layer);
  // Adds a layer (or returns the existing one); -1 when the table is full.
  static int Define(std::string_view name);
  static std::vector<std::string> Names();
  static unsigned Mask(std::initializer_list<std::string_view> names);
};

}  // namespace eng
