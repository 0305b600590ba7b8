#include "engine/nav/NavSystem.h"

#include <algorithm>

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

void NavSystem::Register(NavBlocker& blocker) {
  for (const Entry& e : m_Blockers)
    if (e.key == &blocker && e.blocker) return;
  m_Blockers.push_back({Ref<NavBlocker>(blocker), &blocker, 0, {}});
}

void NavSystem::Unregister(NavBlocker& blocker) {
  for (auto it = m_Blockers.begin(); it != m_Blockers.end(); ++it) {
    if (it->key != &blocker) continue;
    if (it->applied && Current()) {
      Current()->m_Tiles->RemoveObstacle(it->applied);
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
