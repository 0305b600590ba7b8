#pragma once
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/MeshBuilder.h"

namespace eng {

// Builds a landscape made of upright solids piled on one another (islands of stacked discs, slabs
// and boxes) as the one surface a camera above it can see: each top without what lies on it, each
// side without what other solids enclose, no undersides. A fill-bound rasteriser then draws every
// pixel of the ground once instead of once per layer. Parts that are not upright prisms (tilted,
// tapered, round) are built whole, as MeshBuilder::Add does. An open cylinder is a wall round
// something else that covers it (the sea): it hides what lies under it but shows no top.
class StackedSolids {
 public:
  void Add(const PrimitiveDesc& part);
  // Writes the visible surface (and the parts built whole) into `builder`.
  void Build(MeshBuilder& builder) const;

 private:
  // An upright prism: its outline seen from above (counter-clockwise in x, z), its bottom and top.
  struct Solid {
    std::vector<glm::vec2> outline;
    float bottom = 0, top = 0;
    glm::vec4 color{1};
    int slot = 0;
    bool open = false;  // a wall round something that covers it: it hides what is under it, shows no top
    glm::vec2 centre{0};
    float radius = 0;
  };
  using Polygon = std::vector<glm::vec2>;

  static bool Upright(const PrimitiveDesc& part);
  bool Covers(const Solid& over, const Solid& under, std::size_t overIndex, std::size_t underIndex) const;
  std::vector<Polygon> VisibleTop(std::size_t index) const;
  // `near`: the solids whose outlines may touch this one's.
  void AddSides(MeshBuilder& builder, std::size_t index, const std::vector<std::size_t>& near) const;

  std::vector<Solid> m_Solids;
  std::vector<PrimitiveDesc> m_Whole;
};

}  // namespace eng
