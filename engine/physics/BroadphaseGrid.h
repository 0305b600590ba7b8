#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/physics/PhysicsTypes.h"

namespace eng {

class TriggerVolume;

// A uniform grid over the ground plane (x, z) that finds the volumes whose bounds may touch a box
// without looking at the others. Volumes live in slots that keep their number while they exist;
// a volume too large for the grid goes to a short list that every query looks at.
class BroadphaseGrid {
 public:
  explicit BroadphaseGrid(float cellSize = 4.f);

  int Insert(TriggerVolume* volume, const Aabb& bounds);
  // Moves the slot to new bounds; does nothing when they did not change.
  void Update(int slot, const Aabb& bounds);
  void Remove(int slot);

  // Appends the slots whose bounds overlap `box`, each once.
  void Query(const Aabb& box, std::vector<int>& out);

  TriggerVolume* VolumeAt(int slot) const { return m_Slots[static_cast<std::size_t>(slot)].volume; }
  const Aabb& BoundsAt(int slot) const { return m_Slots[static_cast<std::size_t>(slot)].bounds; }
  std::size_t SlotCount() const { return m_Slots.size(); }
  std::size_t LiveCount() const { return m_Slots.size() - m_Free.size(); }

 private:
  struct CellRange {
    int x0 = 0, z0 = 0, x1 = -1, z1 = -1;
  };
  struct Slot {
    TriggerVolume* volume = nullptr;
    Aabb bounds;
    CellRange cells;
    bool oversize = false;
    std::uint32_t stamp = 0;
  };
  static constexpr int kMaxCellsPerVolume = 64;

  CellRange RangeOf(const Aabb& box) const;
  static std::int64_t Key(int x, int z);
  void Link(int slot);
  void Unlink(int slot);

  float m_CellSize;
  std::vector<Slot> m_Slots;
  std::vector<int> m_Free;
  std::vector<int> m_Oversize;
  std::unordered_map<std::int64_t, std::vector<int>> m_Cells;
  std::uint32_t m_Stamp = 0;
};

}  // namespace eng
