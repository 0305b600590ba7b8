/*
 * Tests world-space shapes against each other and against rays. Two kinds are enough, box and
 * capsule, because a sphere is a capsule whose core has no length. Overlaps picks a helper by the
 * pair of kinds: squared distances where a capsule is involved, a separating axis test for two
 * boxes. Shapes that just touch count as overlapping. Raycast brings the ray to unit length first,
 * and the formulas in RayBox and RayCapsule depend on it. A ray that starts inside a shape hits at
 * distance 0.
 */
#include "engine/physics/WorldShape.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

namespace eng {
namespace {

constexpr float kEpsilon = 1e-6f;

// Squared distance between segments p1-q1 and p2-q2 (closest points of two segments).
float SegmentSegmentDistance2(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2, const glm::vec3& q2) {
  glm::vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
  float s = 0, t = 0;
  if (a <= kEpsilon && e <= kEpsilon) {
    return glm::dot(r, r);
  }
  // The first segment is a point, so s stays 0. RayCapsule passes the ray origin twice to measure
  // a point's distance this way.
  if (a <= kEpsilon) {
    t = std::clamp(f / e, 0.f, 1.f);
  } else {
    float c = glm::dot(d1, r);
    if (e <= kEpsilon) {
      s = std::clamp(-c / a, 0.f, 1.f);
    } else {
      float b = glm::dot(d1, d2), denom = a * e - b * b;
      // For parallel segments denom vanishes and s is free to choose, so it starts at 0 and t
      // follows from it.
      s = denom > kEpsilon ? std::clamp((b * f - c * e) / denom, 0.f, 1.f) : 0.f;
      t = (b * s + f) / e;
      // Once t is moved back to an end of the second segment, s must be solved again for that end.
      if (t < 0) {
        t = 0;
        s = std::clamp(-c / a, 0.f, 1.f);
      } else if (t > 1) {
        t = 1;
        s = std::clamp((b - c) / a, 0.f, 1.f);
      }
    }
  }
  glm::vec3 diff = (p1 + d1 * s) - (p2 + d2 * t);
  return glm::dot(diff, diff);
}

glm::vec3 ToBoxLocal(const WorldShape& box, const glm::vec3& p) {
  glm::vec3 d = p - box.center;
  return {glm::dot(d, box.axes[0]), glm::dot(d, box.axes[1]), glm::dot(d, box.axes[2])};
}

float PointBoxDistance2(const glm::vec3& local, const glm::vec3& half) {
  // Half (1, 1, 1) and local (3, 0, 2) leave (2, 0, 1), a squared distance of 5; a point inside
  // gives 0.
  glm::vec3 outside = glm::max(glm::abs(local) - half, glm::vec3(0));
  return glm::dot(outside, outside);
}

// The squared distance from a point of the segment to a box is convex along the segment, so a
// ternary search finds its minimum; the precision is far below anything a trigger can notice.
float SegmentBoxDistance2(const WorldShape& box, const glm::vec3& a, const glm::vec3& b) {
  glm::vec3 la = ToBoxLocal(box, a), lb = ToBoxLocal(box, b);
  auto at = [&](float t) { return PointBoxDistance2(la + (lb - la) * t, box.half); };
  float lo = 0, hi = 1;
  // Each pass keeps two thirds of the range, so 40 passes narrow it from 1 to about 9e-8.
  for (int i = 0; i < 40 && hi - lo > 1e-7f; ++i) {
    float m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
    if (at(m1) < at(m2)) hi = m2;
    else lo = m1;
  }
  return std::min({at(0), at(1), at((lo + hi) * 0.5f)});
}

// Separating axis test of two oriented boxes.
bool BoxesOverlap(const WorldShape& A, const WorldShape& B) {
  float R[3][3], absR[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      R[i][j] = glm::dot(A.axes[i], B.axes[j]);
      // For nearly parallel edges the cross product axes below shrink to zero; the margin keeps
      // rounding from showing a gap there.
      absR[i][j] = std::abs(R[i][j]) + kEpsilon;
    }
  glm::vec3 d = B.center - A.center;
  float t[3] = {glm::dot(d, A.axes[0]), glm::dot(d, A.axes[1]), glm::dot(d, A.axes[2])};
  const glm::vec3 &a = A.half, &b = B.half;
  for (int i = 0; i < 3; ++i) {
    float ra = a[i], rb = b[0] * absR[i][0] + b[1] * absR[i][1] + b[2] * absR[i][2];
    if (std::abs(t[i]) > ra + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    float ra = a[0] * absR[0][j] + a[1] * absR[1][j] + a[2] * absR[2][j], rb = b[j];
    if (std::abs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + rb) return false;
  }
  // The nine axes perpendicular to one edge of each box; without them, boxes that are apart only
  // edge to edge would count as overlapping.
  for (int i = 0; i < 3; ++i) {
    int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      float ra = a[i1] * absR[i2][j] + a[i2] * absR[i1][j];
      float rb = b[j1] * absR[i][j2] + b[j2] * absR[i][j1];
      if (std::abs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb) return false;
    }
  }
  return true;
}

// Smallest non-negative ray parameter at which the ray meets the sphere, if any.
std::optional<float> RaySphere(const Ray& ray, const glm::vec3& c, float r) {
  glm::vec3 m = ray.origin - c;
  // From 5 away, aimed at the centre of a sphere of radius 1: b is -5, cc is 24, disc is 1 and the
  // hit is at 4.
  float b = glm::dot(m, ray.direction), cc = glm::dot(m, m) - r * r;
  if (cc > 0 && b > 0) return std::nullopt;
  float disc = b * b - cc;
  if (disc < 0) return std::nullopt;
  // An origin inside the sphere has a negative first root, which becomes 0.
  return std::max(0.f, -b - std::sqrt(disc));
}

std::optional<RayHit> RayCapsule(const WorldShape& s, const Ray& ray) {
  auto hitAt = [&](float t) {
    RayHit hit;
    hit.distance = t;
    hit.point = ray.origin + ray.direction * t;
    glm::vec3 axis = s.b - s.a;
    float len2 = glm::dot(axis, axis);
    float u = len2 > kEpsilon ? std::clamp(glm::dot(hit.point - s.a, axis) / len2, 0.f, 1.f) : 0.f;
    glm::vec3 n = hit.point - (s.a + axis * u);
    float nl = glm::length(n);
    hit.normal = nl > kEpsilon ? n / nl : -ray.direction;
    return hit;
  };
  if (SegmentSegmentDistance2(ray.origin, ray.origin, s.a, s.b) <= s.radius * s.radius) return hitAt(0);
  float best = std::numeric_limits<float>::infinity();
  glm::vec3 axis = s.b - s.a;
  float len = glm::length(axis);
  if (len > kEpsilon) {
    glm::vec3 n = axis / len, m = ray.origin - s.a;
    float md = glm::dot(m, n), dd = glm::dot(ray.direction, n);
    // Taking out the part along the axis leaves a circle test. A nears 0 for a ray along the axis,
    // which can then meet only the end spheres.
    float A = 1 - dd * dd, B = 2 * (glm::dot(m, ray.direction) - md * dd), C = glm::dot(m, m) - md * md - s.radius * s.radius;
    if (A > kEpsilon) {
      float disc = B * B - 4 * A * C;
      if (disc >= 0) {
        // The side counts only between the ends of the core; beyond them the spheres below decide.
        float t = (-B - std::sqrt(disc)) / (2 * A), along = md + t * dd;
        if (t >= 0 && along >= 0 && along <= len) best = t;
      }
    }
  }
  for (const glm::vec3& c : {s.a, s.b})
    if (auto t = RaySphere(ray, c, s.radius)) best = std::min(best, *t);
  if (!std::isfinite(best)) return std::nullopt;
  return hitAt(best);
}

std::optional<RayHit> RayBox(const WorldShape& s, const Ray& ray) {
  glm::vec3 o = ToBoxLocal(s, ray.origin);
  glm::vec3 d{glm::dot(ray.direction, s.axes[0]), glm::dot(ray.direction, s.axes[1]), glm::dot(ray.direction, s.axes[2])};
  // Starting tmin at 0 means an origin inside leaves enterAxis at -1, and the normal then faces
  // back along the ray.
  float tmin = 0, tmax = std::numeric_limits<float>::infinity();
  int enterAxis = -1;
  float enterSign = 0;
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to these two faces never crosses them, so it misses unless it starts between
    // them.
    if (std::abs(d[i]) < kEpsilon) {
      if (o[i] < -s.half[i] || o[i] > s.half[i]) return std::nullopt;
      continue;
    }
    float t1 = (-s.half[i] - o[i]) / d[i], t2 = (s.half[i] - o[i]) / d[i];
    // From -3 towards a half size of 1 the ray enters at 2 through the negative face; coming from
    // the other side the two swap and the sign turns positive.
    float sign = -1;
    if (t1 > t2) {
      std::swap(t1, t2);
      sign = 1;
    }
    if (t1 > tmin) {
      tmin = t1;
      enterAxis = i;
      enterSign = sign;
    }
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return std::nullopt;
  }
  RayHit hit;
  hit.distance = tmin;
  hit.point = ray.origin + ray.direction * tmin;
  hit.normal = enterAxis >= 0 ? s.axes[static_cast<std::size_t>(enterAxis)] * enterSign : -ray.direction;
  return hit;
}

}  // namespace

WorldShape WorldShape::Sphere(const glm::vec3& c, float r) { return Capsule(c, c, r); }

WorldShape WorldShape::Capsule(const glm::vec3& a, const glm::vec3& b, float r) {
  WorldShape s;
  s.kind = Kind::Capsule;
  s.a = a;
  s.b = b;
  s.radius = r;
  s.center = (a + b) * 0.5f;
  return s;
}

WorldShape WorldShape::Box(const glm::vec3& c, const std::array<glm::vec3, 3>& axes, const glm::vec3& half) {
  WorldShape s;
  s.kind = Kind::Box;
  s.center = c;
  s.axes = axes;
  s.half = half;
  return s;
}

Aabb WorldShape::Bounds() const {
  if (kind == Kind::Capsule) return {glm::min(a, b) - glm::vec3(radius), glm::max(a, b) + glm::vec3(radius)};
  // Absolute values add up the reach of the three axes: half sizes of 1 turned 45 degrees about y
  // reach about 1.414 along x and z.
  glm::vec3 extent = glm::abs(axes[0]) * half.x + glm::abs(axes[1]) * half.y + glm::abs(axes[2]) * half.z;
  return {center - extent, center + extent};
}

bool WorldShape::Overlaps(const WorldShape& o) const {
  if (kind == Kind::Capsule && o.kind == Kind::Capsule) {
    float r = radius + o.radius;
    return SegmentSegmentDistance2(a, b, o.a, o.b) <= r * r;
  }
  if (kind == Kind::Box && o.kind == Kind::Box) return BoxesOverlap(*this, o);
  const WorldShape& box = kind == Kind::Box ? *this : o;
  const WorldShape& capsule = kind == Kind::Box ? o : *this;
  return SegmentBoxDistance2(box, capsule.a, capsule.b) <= capsule.radius * capsule.radius;
}

std::optional<RayHit> WorldShape::Raycast(const Ray& ray, float maxDistance) const {
  float len = glm::length(ray.direction);
  if (len < kEpsilon || maxDistance < 0) return std::nullopt;
  // Makes hit distances world lengths: with direction (0, 0, 2) and a limit of 3, the ray reaches
  // 3 units, not 6.
  Ray unit{ray.origin, ray.direction / len};
  auto hit = kind == Kind::Box ? RayBox(*this, unit) : RayCapsule(*this, unit);
  if (hit && hit->distance > maxDistance) return std::nullopt;
  return hit;
}

}  // namespace eng
