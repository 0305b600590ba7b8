/*
 * Maps layer names to numbers, a layer's number being its index in one shared table. Names are
 * only appended, so a number keeps its meaning once given out. The table's mutex is not recursive
 * and ByName locks it itself, which is why Define calls ByName before taking the lock.
 */
#include "engine/core/Layers.h"

#include <mutex>

namespace eng {
namespace {

struct LayerTable {
  std::mutex mutex;
  // The layers every planet uses: contact dispatch reads them by name, cameras cull by them.
  std::vector<std::string> names = {"Default", "Grindable", "Currency", "NeedCurrency", "CollectCurrency",
                                    "Trigger", "Upgrade",   "Circle",   "UI",           "Water",
                                    "Ground"};
};

LayerTable& Table() {
  static LayerTable table;
  return table;
}

}  // namespace

int Layers::ByName(std::string_view name) {
  std::lock_guard lock(Table().mutex);
  auto& names = Table().names;
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<int>(i);
  return -1;
}

const std::string& Layers::NameOf(int layer) {
  static const std::string empty;
  std::lock_guard lock(Table().mutex);
  auto& names = Table().names;
  if (layer < 0 || layer >= static_cast<int>(names.size())) return empty;
  return names[static_cast<std::size_t>(layer)];
}

int Layers::Define(std::string_view name) {
  if (int existing = ByName(name); existing >= 0) return existing;
  std::lock_guard lock(Table().mutex);
  auto& names = Table().names;
  // The limit of 32 keeps the highest number at 31, so the shift in Mask stays within a 32-bit
  // unsigned.
  if (names.size() >= kMaxLayers) return -1;
  names.emplace_back(name);
  return static_cast<int>(names.size() - 1);
}

std::vector<std::string> Layers::Names() {
  std::lock_guard lock(Table().mutex);
  return Table().names;
}

// Unknown names add no bit. "Grindable" and "Currency" are layers 1 and 2, so together they give 2
// | 4 = 6.
unsigned Layers::Mask(std::initializer_list<std::string_view> names) {
  unsigned mask = 0;
  for (auto name : names)
    if (int layer = ByName(name); layer >= 0) mask |= 1u << layer;
  return mask;
}

}  // namespace eng
