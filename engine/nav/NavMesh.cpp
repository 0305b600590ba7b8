/*
 * Gathers a level's shapes, bakes them into NavTiles and hands the result to NavSystem. Creation
 * runs Bake, teardown makes the system forget this mesh, and the queries in between go straight to
 * the tiles. Surfaces contribute triangles, while obstacles contribute only footprints.
 */
#include "engine/nav/NavMesh.h"

#include "engine/core/Log.h"
#include "engine/data/Fields.h"
#include "engine/nav/NavBlocker.h"
#include "engine/nav/NavObstacle.h"
#include "engine/nav/NavSurface.h"
#include "engine/nav/NavSystem.h"
#include "engine/nav/NavTiles.h"

namespace eng {

// The tiles exist from construction on, so the queries need no null check. Constructor and
// destructor are defined here because the header only forward-declares NavTiles, and unique_ptr
// needs the full type to delete it.
NavMesh::NavMesh() : m_Tiles(std::make_unique<NavTiles>()) {}
NavMesh::~NavMesh() = default;

void NavMesh::OnCreate() { Bake(); }

void NavMesh::OnTeardown() {
  if (auto* nav = GetWorld().GetSystem<NavSystem>()) nav->Forget(*this);
}

// Disabled or shapeless surfaces and obstacles are skipped. A failed or empty bake is logged but
// does not end the function: blockers are still registered and the mesh still adopted, and the
// result tells whether there are polygons.
bool NavMesh::Bake() {
  Object& level = GetObject();
  NavBakeInput input;
  std::size_t surfaces = 0;
  for (NavSurface* s : level.GetComponentsInChildren<NavSurface>())
    if (s->Enabled() && s->HasShape()) {
      s->AppendTriangles(input.vertices, input.triangles);
      ++surfaces;
    }
  for (NavObstacle* o : level.GetComponentsInChildren<NavObstacle>())
    if (o->Enabled() && o->HasShape()) input.obstacles.push_back(o->WorldFootprint());

  // The values are matched by position and nearly all are floats, so a swapped pair would still
  // compile.
  NavBakeSettings settings{m_CellSize, m_CellHeight, m_AgentHeight, m_AgentRadius, m_AgentMaxClimb, m_AgentMaxSlope, m_TileSize};
  std::string error;
  NavSystem& nav = NavSystem::Of(GetWorld());
  nav.ForgetApplied(*this);
  if (!m_Tiles->Bake(input, settings, error)) {
    Log::Error("NavMesh of level '" + level.Path() + "': " + error);
  } else if (m_Tiles->PolygonCount() == 0) {
    Log::Error("NavMesh of level '" + level.Path() + "': the walkable geometry (" + std::to_string(surfaces) +
               " surfaces) bakes to an empty mesh; nothing can walk on this level");
  }
  // Blockers of the level are taken in now, even those whose own creation has not run yet, so that
  // the very first query already respects them.
  for (NavBlocker* b : level.GetComponentsInChildren<NavBlocker>(true)) nav.Register(*b);
  // Adopted after the bake and the blocker registration, so the system takes over a mesh whose
  // tiles are already built.
  nav.Adopt(*this);
  return !IsEmpty();
}

bool NavMesh::IsEmpty() const { return m_Tiles->PolygonCount() == 0; }
std::size_t NavMesh::PolygonCount() const { return m_Tiles->PolygonCount(); }

std::optional<glm::vec3> NavMesh::FindNearestPoint(const glm::vec3& position, float maxDistance) const {
  return m_Tiles->FindNearestPoint(position, maxDistance);
}

bool NavMesh::CalculatePath(const glm::vec3& from, const glm::vec3& to, NavPath& path) const {
  return m_Tiles->CalculatePath(from, to, path);
}

std::vector<glm::vec3> NavMesh::DebugTriangles() const { return m_Tiles->Triangles(); }

void NavMesh::BindFields(Fields<NavMesh>& f) {
  f("m_CellSize", &NavMesh::m_CellSize).Range(0.01, 10);
  f("m_CellHeight", &NavMesh::m_CellHeight).Range(0.01, 10);
  f("m_AgentHeight", &NavMesh::m_AgentHeight).Range(0, 100);
  f("m_AgentRadius", &NavMesh::m_AgentRadius).Range(0, 100);
  f("m_AgentMaxClimb", &NavMesh::m_AgentMaxClimb).Range(0, 100);
  f("m_AgentMaxSlope", &NavMesh::m_AgentMaxSlope).Range(0, 90);
  f("m_TileSize", &NavMesh::m_TileSize).Range(8, 200);
  f("m_DebugView", &NavMesh::m_DebugView);
}

ENG_COMPONENT(NavMesh);

}  // namespace eng
