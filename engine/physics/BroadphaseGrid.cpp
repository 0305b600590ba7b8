/*
 * Files volumes under square cells of the x/z plane so that a query can look at the cells its box
 * covers instead of at every volume. Insert hands out the slot number that Update, Remove and
 * query results refer to. Link records in the slot which cells it was filed under, and Unlink
 * relies on that record to take it out again. Height plays no part in the cells; the final bounds
 * test in Query settles it.
 */
#include "engine/physics/BroadphaseGrid.h"

#include <algorithm>
#include <cmath>

namespace eng {

BroadphaseGrid::BroadphaseGrid(float cellSize) : m_CellSize(cellSize > 0 ? cellSize : 4.f) {}

BroadphaseGrid::CellRange BroadphaseGrid::RangeOf(const Aabb& box) const {
  // Rounds down, not towards zero: with a cell size of 4, -1 lands in cell -1 and 1 in cell 0.
  auto cell = [this](float v) { return static_cast<int>(std::floor(v / m_CellSize)); };
  return {cell(box.min.x), cell(box.min.z), cell(box.max.x), cell(box.max.z)};
}

std::int64_t BroadphaseGrid::Key(int x, int z) {
  // The unsigned cast keeps the sign bits of a negative z out of the upper half, which holds x.
  return (static_cast<std::int64_t>(x) << 32) ^ static_cast<std::uint32_t>(z);
}

int BroadphaseGrid::Insert(TriggerVolume* volume, const Aabb& bounds) {
  int slot;
  if (!m_Free.empty()) {
    slot = m_Free.back();
    m_Free.pop_back();
  } else {
    slot = static_cast<int>(m_Slots.size());
    m_Slots.emplace_back();
  }
  Slot& s = m_Slots[static_cast<std::size_t>(slot)];
  // Clears what a former user of the slot left, its query stamp included.
  s = Slot{};
  s.volume = volume;
  s.bounds = bounds;
  Link(slot);
  return slot;
}

void BroadphaseGrid::Update(int slot, const Aabb& bounds) {
  Slot& s = m_Slots[static_cast<std::size_t>(slot)];
  if (s.bounds == bounds) return;
  CellRange range = RangeOf(bounds);
  // An oversize slot records no cells to compare, so it is always linked afresh.
  bool sameCells = !s.oversize && range.x0 == s.cells.x0 && range.z0 == s.cells.z0 && range.x1 == s.cells.x1 &&
                   range.z1 == s.cells.z1;
  s.bounds = bounds;
  if (sameCells) return;
  // Unlink must come first: it reads the old cells, which Link overwrites.
  Unlink(slot);
  Link(slot);
}

void BroadphaseGrid::Remove(int slot) {
  Unlink(slot);
  // The null volume marks the slot as free for RefreshBounds, which walks every slot.
  m_Slots[static_cast<std::size_t>(slot)].volume = nullptr;
  m_Free.push_back(slot);
}

void BroadphaseGrid::Link(int slot) {
  Slot& s = m_Slots[static_cast<std::size_t>(slot)];
  CellRange r = RangeOf(s.bounds);
  long long cells = static_cast<long long>(r.x1 - r.x0 + 1) * (r.z1 - r.z0 + 1);
  // Non-finite bounds give nonsense ranges; such a volume is still looked at, never lost.
  if (cells <= 0 || cells > kMaxCellsPerVolume) {
    s.oversize = true;
    s.cells = {};
    m_Oversize.push_back(slot);
    return;
  }
  s.oversize = false;
  s.cells = r;
  for (int x = r.x0; x <= r.x1; ++x)
    for (int z = r.z0; z <= r.z1; ++z) m_Cells[Key(x, z)].push_back(slot);
}

void BroadphaseGrid::Unlink(int slot) {
  Slot& s = m_Slots[static_cast<std::size_t>(slot)];
  auto drop = [slot](std::vector<int>& list) {
    auto it = std::find(list.begin(), list.end(), slot);
    if (it == list.end()) return;
    *it = list.back();
    list.pop_back();
  };
  if (s.oversize) {
    drop(m_Oversize);
    s.oversize = false;
    return;
  }
  for (int x = s.cells.x0; x <= s.cells.x1; ++x)
    for (int z = s.cells.z0; z <= s.cells.z1; ++z) {
      auto it = m_Cells.find(Key(x, z));
      if (it == m_Cells.end()) continue;
      drop(it->second);
      // Empty cells are erased because Query takes the size of the map as the cost of walking it.
      if (it->second.empty()) m_Cells.erase(it);
    }
  s.cells = {};
}

void BroadphaseGrid::Query(const Aabb& box, std::vector<int>& out) {
  // When the counter wraps to 0, old stamps could match new queries, so they are reset and
  // counting restarts at 1.
  if (++m_Stamp == 0) {
    for (auto& s : m_Slots) s.stamp = 0;
    m_Stamp = 1;
  }
  auto consider = [&](int slot) {
    Slot& s = m_Slots[static_cast<std::size_t>(slot)];
    if (s.stamp == m_Stamp) return;
    s.stamp = m_Stamp;
    if (s.bounds.Overlaps(box)) out.push_back(slot);
  };
  for (int slot : m_Oversize) consider(slot);
  CellRange r = RangeOf(box);
  long long cells = static_cast<long long>(r.x1 - r.x0 + 1) * (r.z1 - r.z0 + 1);
  if (cells <= 0 || cells > static_cast<long long>(m_Cells.size())) {
    // A query box larger than the populated grid: walking the cells that exist is cheaper.
    for (auto& [key, list] : m_Cells)
      for (int slot : list) consider(slot);
    return;
  }
  for (int x = r.x0; x <= r.x1; ++x)
    for (int z = r.z0; z <= r.z1; ++z)
      if (auto it = m_Cells.find(Key(x, z)); it != m_Cells.end())
        for (int slot : it->second) consider(slot);
}

}  // namespace eng
