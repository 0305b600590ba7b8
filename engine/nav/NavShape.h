#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace eng {

template <class C>
class Fields;

// Where a navigation shape stands in the world, reduced to what the navigation mesh can use: an
// upright box turned about the vertical axis, or an upright cylinder.
struct NavFootprint {
  bool cylinder = false;
  glm::vec3 center{0};       // centre of the shape
  glm::vec3 halfExtents{0};  // box: half size along its own axes; cylinder: (radius, half height, radius)
  float yaw = 0;             // box: turn about +y, radians

  bool operator==(const NavFootprint&) const = default;
};

// Base of the components that describe navigation geometry: a box (m_Size) or, with m_Cylinder, an
// upright cylinder (m_Radius, m_Height), offset by m_Center and placed, turned and scaled with the
// object.
class NavShape : public Component {
 public:
  bool m_Cylinder = false;
  glm::vec3 m_Center{0};
  glm::vec3 m_Size{0};
  float m_Radius = 0;
  float m_Height = 0;

  // False when the shape has no extent (nothing was set): such a shape contributes nothing.
  bool HasShape() const;
  NavFootprint WorldFootprint() const;
  // The shape's surface as world-space triangles (x, y, z per vertex; three indices per triangle),
  // wound so that their normals point outwards.
  void AppendTriangles(std::vector<float>& vertices, std::vector<int>& triangles) const;

  template <class C>
  static void BindFields(Fields<C>& f) {
    f("m_Cylinder", &NavShape::m_Cylinder);
    f("m_Center", &NavShape::m_Center);
    f("m_Size", &NavShape::m_Size);
    f("m_Radius", &NavShape::m_Radius).Range(0, 1e6);
    f("m_Height", &NavShape::m_Height).Range(0, 1e6);
  }
};

}  // namespace eng
