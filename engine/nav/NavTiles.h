#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/nav/NavPath.h"
#include "engine/nav/NavShape.h"

namespace eng {

// Settings of a bake: voxel size and the walker the mesh is made for.
struct NavBakeSettings {
  float cellSize = 0.2f;
  float cellHeight = 0.1f;
  float agentHeight = 1.6f;
  float agentRadius = 0.3f;
  float agentMaxClimb = 0.4f;
  float agentMaxSlope = 45.f;  // degrees
  int tileSize = 48;           // cells per tile side
};

// What a bake is made from: walkable triangles (world space) and static obstacle footprints.
struct NavBakeInput {
  std::vector<float> vertices;
  std::vector<int> triangles;
  std::vector<NavFootprint> obstacles;
};

// The baked navigation mesh of one level and its queries, on Recast and Detour: the mesh is made of
// tiles kept in a tile cache, so that switchable obstacles can be cut out and put back by
// rebuilding only the tiles they touch.
class NavTiles {
 public:
  NavTiles();
  ~NavTiles();
  NavTiles(const NavTiles&) = delete;
  NavTiles& operator=(const NavTiles&) = delete;

  // Builds every tile. False with a reason when the input cannot be baked; an input that bakes to
  // no polygon at all succeeds with PolygonCount() == 0.
  bool Bake(const NavBakeInput& input, const NavBakeSettings& settings, std::string& error);
  std::size_t PolygonCount() const;

  // Obstacles cut out of the mesh until removed; they take effect at the next Update().
  std::uint32_t AddObstacle(const NavFootprint& footprint);
  void RemoveObstacle(std::uint32_t ref);
  // Rebuilds the tiles touched by obstacle changes.
  void Update();

  std::optional<glm::vec3> FindNearestPoint(const glm::vec3& position, float maxDistance) const;
  bool CalculatePath(const glm::vec3& from, const glm::vec3& to, NavPath& path) const;

  // The mesh's polygons as triangles (three points each), for a debug view.
  std::vector<glm::vec3> Triangles() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> m;
};

}  // namespace eng
