#pragma once
#include <vector>

#include <glm/vec3.hpp>

namespace eng {

// How far a computed path goes: to the goal, towards it as close as the mesh allows, or nowhere.
enum class NavPathStatus { Complete, Partial, Invalid };

// A path over the navigation mesh: the corners to walk through, starting with the snapped start
// and ending with the snapped goal (or, for a partial path, the reachable point nearest to it).
struct NavPath {
  NavPathStatus status = NavPathStatus::Invalid;
  std::vector<glm::vec3> corners;

  void Clear() {
    status = NavPathStatus::Invalid;
    corners.clear();
  }
};

}  // namespace eng
