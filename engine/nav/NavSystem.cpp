/*
 * Answers walking queries on the world's current mesh and keeps the obstacles cut out of it in
 * step with the registered blockers. A query fetches the mesh through Current() and has an empty
 * result without one. Register only lists a blocker; SyncBlockers, run at the end of a frame and
 * when a mesh is adopted, compares the list with the mesh and cuts or restores. An entry's applied
 * reference belongs to the current mesh alone, so it is zeroed when that mesh changes.
 */
#include "engine/nav/NavSystem.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/nav/NavBlocker.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavTiles.h"

namespace eng {

NavSystem& NavSystem::Of(World& world) {
  if (auto* nav = world.GetSystem<NavSystem>()) return *nav;
  return world.AddSystem<NavSystem>();
}

void NavSystem::OnStage(FrameStage stage) {
  if (stage == FrameStage::EndOfFrame) SyncBlockers();
}

std::optional<glm::vec3> NavSystem::FindNearestPoint(const glm::vec3& position, float maxDistance) const {
  NavMesh* mesh = Current();
  return mesh ? mesh->FindNearestPoint(position, maxDistance) : std::nullopt;
}

bool NavSystem::CalculatePath(const glm::vec3& from, const glm::vec3& to, NavPath& path) const {
  NavMesh* mesh = Current();
  if (!mesh) {
    path.Clear();
    return false;
  }
  return mesh->CalculatePath(from, to, path);
}

std::optional<glm::vec3> NavSystem::WalkStep(const glm::vec3& from, const glm::vec3& step, float snapDistance) const {
  std::optional<glm::vec3> straight = FindNearestPoint(from + step, snapDistance);
  const float length = glm::length(step);
  // Returning here for a zero step also keeps the division below from dividing by zero.
  if (!straight || length < 1e-6f) return straight;
  const glm::vec3 direction = step / length;
  // For a step of 0.2 the snapped point must gain at least 0.05 along the push; less counts as
  // being stopped head-on.
  if (glm::dot(*straight - from, direction) >= 0.25f * length) return straight;

  // Far enough ahead to clear the obstacles of a level (trees, rocks, props of up to three units
  // across); a way round longer than kMaxDetour times the straight distance is not "past" it.
  constexpr float kLookAhead[] = {1.5f, 3.f, 4.5f};
  constexpr float kMaxDetour = 2.5f;
  constexpr float kOnGround = 0.15f;
  for (float ahead : kLookAhead) {
    // The small snap distance refuses a point more than 0.15 from the mesh, such as one well
    // inside the obstacle; the next distance is then tried.
    std::optional<glm::vec3> beyond = FindNearestPoint(from + direction * ahead, kOnGround);
    if (!beyond) continue;
    NavPath path;
    if (!CalculatePath(from, *beyond, path) || path.status != NavPathStatus::Complete || path.corners.size() < 2) continue;
    float wayLength = 0;
    for (std::size_t i = 1; i < path.corners.size(); ++i) wayLength += glm::distance(path.corners[i - 1], path.corners[i]);
    // At 1.5 ahead, a way of up to 3.75 is accepted.
    if (wayLength > kMaxDetour * ahead) continue;
    // The first corner that is not where the walker stands gives the way.
    for (std::size_t i = 1; i < path.corners.size(); ++i) {
      glm::vec3 toCorner = path.corners[i] - from;
      toCorner.y = 0;
      const float distance = glm::length(toCorner);
      if (distance < 1e-3f) continue;
      // Taking the smaller length stops the step at the corner instead of carrying it past.
      std::optional<glm::vec3> round = FindNearestPoint(from + toCorner * (std::min(length, distance) / distance), snapDistance);
      if (round && glm::distance(*round, from) > 0.1f * length) return round;
      break;
    }
  }
  return straight;
}

void NavSystem::Register(NavBlocker& blocker) {
  // An entry with this address but a dead Ref belongs to an earlier object, so it does not count
  // as registered.
  for (const Entry& e : m_Blockers)
    if (e.key == &blocker && e.blocker) return;
  m_Blockers.push_back({Ref<NavBlocker>(blocker), &blocker, 0, {}});
}

void NavSystem::Unregister(NavBlocker& blocker) {
  for (auto it = m_Blockers.begin(); it != m_Blockers.end(); ++it) {
    if (it->key != &blocker) continue;
    if (it->applied && Current()) {
      Current()->m_Tiles->RemoveObstacle(it->applied);
      // The removal is only queued and its entry is about to go, so this flag makes the next sync
      // run Update.
      m_PendingUpdate = true;
    }
    m_Blockers.erase(it);
    return;
  }
}

bool NavSystem::IsApplied(const NavBlocker& blocker) const {
  for (const Entry& e : m_Blockers)
    if (e.key == &blocker && e.blocker) return e.applied != 0;
  return false;
}

void NavSystem::Adopt(NavMesh& mesh) {
  if (NavMesh* old = Current(); old && old != &mesh) ForgetApplied(*old);
  m_Current = Ref<NavMesh>(mesh);
  // The blockers' state at bake time holds for the first queries already.
  SyncBlockers();
}

void NavSystem::Forget(NavMesh& mesh) {
  // A mesh that was already replaced must not clear its successor.
  if (Current() != &mesh) return;
  ForgetApplied(mesh);
  m_Current = nullptr;
}

void NavSystem::ForgetApplied(NavMesh& mesh) {
  if (Current() != &mesh) return;
  for (Entry& e : m_Blockers) e.applied = 0;
}

bool NavSystem::WantsBlocking(NavBlocker& b) {
  if (!b.IsActiveAndEnabled() || b.IsDestroyPending()) return false;
  if (b.HasShape()) return true;
  if (!b.m_Warned) Log::Warning("NavBlocker on '" + b.GetObject().Path() + "' has no shape (size or radius and height are zero): it blocks nothing");
  b.m_Warned = true;
  return false;
}

void NavSystem::SyncBlockers() {
  NavMesh* mesh = Current();
  if (!mesh) return;
  NavTiles& tiles = *mesh->m_Tiles;
  bool changed = m_PendingUpdate;
  for (Entry& e : m_Blockers) {
    NavBlocker* b = e.blocker.Get();
    bool want = b && WantsBlocking(*b);
    NavFootprint footprint = want ? b->WorldFootprint() : NavFootprint{};
    // A moved blocker loses its old cut here and gets a new one just below, in the same pass.
    if (e.applied && (!want || footprint != e.footprint)) {
      tiles.RemoveObstacle(e.applied);
      e.applied = 0;
      changed = true;
    }
    if (want && !e.applied) {
      e.applied = tiles.AddObstacle(footprint);
      e.footprint = footprint;
      changed = true;
      if (!e.applied && !mesh->IsEmpty() && !b->m_Warned)
        Log::Error("NavBlocker on '" + b->GetObject().Path() + "': the navigation mesh takes no more obstacles; it blocks nothing");
      if (!e.applied) b->m_Warned = true;
    }
  }
  // Dead entries go only after the loop, which still needed their references to remove the
  // obstacles.
  std::erase_if(m_Blockers, [](const Entry& e) { return !e.blocker; });
  if (changed) tiles.Update();
  m_PendingUpdate = false;
}

std::vector<NavSystem::BlockerView> NavSystem::DebugBlockers() const {
  std::vector<BlockerView> out;
  for (const Entry& e : m_Blockers)
    if (NavBlocker* b = e.blocker.Get(); b && b->HasShape()) out.push_back({b->WorldFootprint(), e.applied != 0});
  return out;
}

}  // namespace eng
