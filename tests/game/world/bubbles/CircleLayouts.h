#pragma once
// Layouts of bubble circles shared by the outline's tests and its benchmark, and the reference
// they are measured against: a polygon clipper's union of the same circles as 256-gons.
#include <clipper.hpp>

#include <cmath>
#include <random>
#include <vector>

namespace game::testing_support {

struct CirclePlace {
  float x, z, r;
};

// `count` circles of radius 2.5 to 6 scattered over a square that grows with the count, so the
// density (and the share of overlapping circles) stays the same: clusters, chains and holes.
inline std::vector<CirclePlace> ScatteredCircles(int count, unsigned seed = 7) {
  std::mt19937 rng(seed);
  const float side = 6.5f * std::sqrt(static_cast<float>(count));
  std::uniform_real_distribution<float> pos(0, side), radius(2.5f, 6);
  std::vector<CirclePlace> out;
  for (int i = 0; i < count; ++i) {
    const float x = pos(rng), z = pos(rng), r = radius(rng);
    out.push_back({x, z, r});
  }
  return out;
}

// Area of the union of the circles, each drawn as a regular polygon of `sides` corners, by the
// clipper (coordinates scaled to integers: 1e-4 world units).
inline double ClipperUnionArea(const std::vector<CirclePlace>& circles, int sides = 256) {
  constexpr double scale = 1e4;
  ClipperLib::Paths polygons;
  polygons.reserve(circles.size());
  for (const CirclePlace& c : circles) {
    ClipperLib::Path p;
    p.reserve(std::size_t(sides));
    for (int k = 0; k < sides; ++k) {
      const double a = 2 * M_PI * k / sides;
      p.emplace_back(static_cast<ClipperLib::cInt>(std::llround((c.x + c.r * std::cos(a)) * scale)),
                     static_cast<ClipperLib::cInt>(std::llround((c.z + c.r * std::sin(a)) * scale)));
    }
    polygons.push_back(std::move(p));
  }
  ClipperLib::Clipper clipper;
  clipper.AddPaths(polygons, ClipperLib::ptSubject, true);
  ClipperLib::Paths solution;
  clipper.Execute(ClipperLib::ctUnion, solution, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
  double area = 0;
  for (const ClipperLib::Path& p : solution) area += ClipperLib::Area(p);  // holes are negative
  return area / (scale * scale);
}

}  // namespace game::testing_support
