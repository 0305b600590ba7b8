#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/nav/NavPath.h"
#include "engine/nav/NavShape.h"

namespace eng {

class NavBlocker;
class NavMesh;

// The navigation module of a world: the queries against the current level's mesh (the NavMesh
// baked last), and the switchable blockers. Blocker changes are applied at the end of each frame,
// so every query of a frame sees the same mesh and a change is seen from the next frame on.
class NavSystem final : public WorldSystem {
 public:
  NavSystem() = default;
  // The world's navigation module, added on first use.
  static NavSystem& Of(World& world);

  void OnStage(FrameStage stage) override;

  // The mesh the queries use, or nullptr when no level mesh exists.
  NavMesh* Current() const { return m_Current.Get(); }
  // The closest walkable point within maxDistance of the position (any area), if there is one.
  std::optional<glm::vec3> FindNearestPoint(const glm::vec3& position, float maxDistance) const;
  // Computes a path between two points on the mesh. False (status Invalid, no corners) when there
  // is no mesh or an end is not on it; otherwise the path is Complete or Partial.
  bool CalculatePath(const glm::vec3& from, const glm::vec3& to, NavPath& path) const;
  // Where a walker steered along `step` from `from` ends up: the closest walkable point to
  // from + step within snapDistance, so a push at an angle slides along what is in the way. When
  // that point gains less than a quarter of the step (a push straight into a tree or a rock), the
  // walker instead goes the step's length along the shortest way round to the ground just beyond,
  // if that way is short: pushing into a small obstacle takes him past it, while the edge of the
  // ground or a long wall still stops him. Nothing when there is no mesh or no point near.
  std::optional<glm::vec3> WalkStep(const glm::vec3& from, const glm::vec3& step, float snapDistance) const;

  // Applies every blocker change now; the world calls it at the end of each frame.
  void SyncBlockers();
  // True when the blocker is cut out of the current mesh.
  bool IsApplied(const NavBlocker& blocker) const;

  // What a debug view draws for the blockers.
  struct BlockerView {
    NavFootprint footprint;
    bool blocking = false;
  };
  std::vector<BlockerView> DebugBlockers() const;

 private:
  friend class NavBlocker;
  friend class NavMesh;

  // A blocker the system knows. Blockers registered by a bake may never be created (their object
  // stays inactive) and so never unregister: the entry holds a Ref and drops them once gone.
  struct Entry {
    Ref<NavBlocker> blocker;
    const NavBlocker* key = nullptr;
    std::uint32_t applied = 0;  // the mesh's obstacle reference, 0 when not cut out
    NavFootprint footprint;
  };

  void Register(NavBlocker& blocker);
  void Unregister(NavBlocker& blocker);
  void Adopt(NavMesh& mesh);
  void Forget(NavMesh& mesh);
  void ForgetApplied(NavMesh& mesh);
  static bool WantsBlocking(NavBlocker& blocker);

  Ref<NavMesh> m_Current;
  std::vector<Entry> m_Blockers;
  bool m_PendingUpdate = false;
};

}  // namespace eng
