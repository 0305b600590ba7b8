#pragma once
#include <memory>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/nav/NavPath.h"

namespace eng {

template <class C>
class Fields;
class NavTiles;

// The navigation mesh of a level, on the level's root object. When created it bakes the mesh from
// the walkable shapes (NavSurface) and static obstacles (NavObstacle) of the active objects below
// it, cuts out the enabled blockers (NavBlocker), and becomes the mesh the world's queries use
// (see NavSystem). A level whose geometry bakes to no polygon logs an error naming the level; its
// queries then answer "no point".
class NavMesh : public Component {
 public:
  float m_CellSize = 0.2f;
  float m_CellHeight = 0.1f;
  float m_AgentHeight = 1.6f;
  float m_AgentRadius = 0.3f;
  float m_AgentMaxClimb = 0.4f;
  float m_AgentMaxSlope = 45.f;
  int m_TileSize = 48;
  // Ask the renderer to draw the mesh and the blockers over the scene.
  bool m_DebugView = false;

  NavMesh();
  ~NavMesh() override;

  // Bakes again from the current geometry; true when the mesh has at least one polygon.
  bool Bake();
  bool IsEmpty() const;
  std::size_t PolygonCount() const;

  std::optional<glm::vec3> FindNearestPoint(const glm::vec3& position, float maxDistance) const;
  bool CalculatePath(const glm::vec3& from, const glm::vec3& to, NavPath& path) const;
  // The walkable polygons as triangles (three points each), for drawing.
  std::vector<glm::vec3> DebugTriangles() const;

  static void BindFields(Fields<NavMesh>& f);

 protected:
  void OnCreate() override;
  void OnTeardown() override;

 private:
  friend class NavSystem;
  std::unique_ptr<NavTiles> m_Tiles;
};

}  // namespace eng
