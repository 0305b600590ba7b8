#include "engine/render/StackedSolids.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/vec3.hpp>

namespace eng {

namespace {

constexpr float kEpsilon = 1e-4f;
// How far a solid reaches under the solid that covers it.
constexpr float kOverlap = 0.03f;

float Cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

float Area(const std::vector<glm::vec2>& p) {
  float a = 0;
  for (std::size_t i = 0; i < p.size(); ++i) a += Cross(p[i], p[(i + 1) % p.size()]);
  return a * 0.5f;
}

// Signed distance of `p` from the line through the edge a -> b: positive on its left (the inside
// of a counter-clockwise outline).
float Side(glm::vec2 a, glm::vec2 b, glm::vec2 p) {
  const glm::vec2 e = b - a;
  const float len = glm::length(e);
  return len > 0 ? Cross(e, p - a) / len : 0;
}

bool StrictlyInside(const std::vector<glm::vec2>& outline, glm::vec2 p) {
  for (std::size_t i = 0; i < outline.size(); ++i)
    if (Side(outline[i], outline[(i + 1) % outline.size()], p) <= kEpsilon) return false;
  return true;
}

// Where the segment a -> b crosses c -> d, as a fraction of a -> b; negative when it does not.
float Crossing(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d) {
  const glm::vec2 r = b - a, s = d - c;
  const float den = Cross(r, s);
  if (std::abs(den) < 1e-12f) return -1;
  const float t = Cross(c - a, s) / den, u = Cross(c - a, r) / den;
  return t > 0 && t < 1 && u >= 0 && u <= 1 ? t : -1;
}

glm::vec2 Centroid(const std::vector<glm::vec2>& p) {
  glm::vec2 c(0);
  for (glm::vec2 v : p) c += v;
  return c / float(p.size());
}

bool Near(float a, float b) { return std::abs(a - b) <= kEpsilon; }

}  // namespace

bool StackedSolids::Upright(const PrimitiveDesc& p) {
  if (p.morphTarget >= 0) return false;
  const bool prism = p.shape == PrimitiveShape::Box || p.shape == PrimitiveShape::Disc ||
                     (p.shape == PrimitiveShape::Cylinder && std::abs(p.taper - 1) < 1e-4f);
  if (!prism) return false;
  // Turned and scaled about Y only: the outline stays level and the sides stay vertical.
  const glm::mat4& m = p.placement;
  return std::abs(m[1].x) < 1e-5f && std::abs(m[1].z) < 1e-5f && std::abs(m[0].y) < 1e-5f && std::abs(m[2].y) < 1e-5f &&
         m[1].y > 0;
}

void StackedSolids::Add(const PrimitiveDesc& part) {
  if (!Upright(part)) {
    m_Whole.push_back(part);
    return;
  }
  Solid s;
  const glm::vec3 h = part.size * 0.5f;
  const float height = part.shape == PrimitiveShape::Disc ? 0.f : h.y;
  std::vector<glm::vec2> local;
  if (part.shape == PrimitiveShape::Box) {
    local = {{-h.x, -h.z}, {h.x, -h.z}, {h.x, h.z}, {-h.x, h.z}};
  } else {
    // The same rings the whole shapes are built from, so a merged island looks like the parts did.
    const int n = std::max(3, part.segments > 0 ? part.segments : part.shape == PrimitiveShape::Disc ? 16 : 8);
    for (int i = 0; i < n; ++i) {
      const float a = glm::two_pi<float>() * float(i) / float(n);
      local.emplace_back(std::cos(a) * h.x, std::sin(a) * h.z);
    }
  }
  for (glm::vec2 l : local) {
    const glm::vec4 w = part.placement * glm::vec4(l.x, 0, l.y, 1);
    s.outline.emplace_back(w.x, w.z);
  }
  if (Area(s.outline) < 0) std::reverse(s.outline.begin(), s.outline.end());
  s.bottom = (part.placement * glm::vec4(0, -height, 0, 1)).y;
  s.top = (part.placement * glm::vec4(0, height, 0, 1)).y;
  s.color = part.color;
  s.slot = part.slot;
  s.open = part.open;
  s.centre = Centroid(s.outline);
  for (glm::vec2 v : s.outline) s.radius = std::max(s.radius, glm::length(v - s.centre));
  m_Solids.push_back(std::move(s));
}

// Whether `over` hides the top of `under` where their outlines overlap: it stands on or through
// that top and rises above it; of two tops at one height, the later part shows, as it did when
// each part was drawn in turn.
bool StackedSolids::Covers(const Solid& over, const Solid& under, std::size_t overIndex, std::size_t underIndex) const {
  if (overIndex == underIndex || glm::length(over.centre - under.centre) >= over.radius + under.radius) return false;
  if (over.bottom > under.top + kEpsilon) return false;
  return over.top > under.top + kEpsilon || (Near(over.top, under.top) && overIndex > underIndex);
}

std::vector<StackedSolids::Polygon> StackedSolids::VisibleTop(std::size_t index) const {
  const Solid& s = m_Solids[index];
  // The outlines in play: this top first, then the holes cut in it. A hole is drawn in a little
  // so that what covers it overlaps the cut edge and no pixel between the two is left open.
  std::vector<Polygon> polys{s.outline};
  for (std::size_t j = 0; j < m_Solids.size(); ++j) {
    if (!Covers(m_Solids[j], s, j, index)) continue;
    const Solid& o = m_Solids[j];
    Polygon hole;
    for (glm::vec2 v : o.outline) {
      const float d = glm::length(v - o.centre);
      hole.push_back(d > kOverlap * 2 ? o.centre + (v - o.centre) * (1 - kOverlap / d) : v);
    }
    polys.push_back(std::move(hole));
  }
  // Sweep across z: between two levels where no outline has a corner or crosses another, the
  // visible top is a row of trapezoids whose sides lie on the outlines' edges.
  float zMin = 1e30f, zMax = -1e30f;
  for (glm::vec2 v : s.outline) {
    zMin = std::min(zMin, v.y);
    zMax = std::max(zMax, v.y);
  }
  std::vector<float> levels;
  std::vector<glm::vec2> lo(polys.size(), glm::vec2(1e30f)), hi(polys.size(), glm::vec2(-1e30f));
  for (std::size_t k = 0; k < polys.size(); ++k)
    for (glm::vec2 v : polys[k]) {
      levels.push_back(v.y);
      lo[k] = glm::min(lo[k], v);
      hi[k] = glm::max(hi[k], v);
    }
  auto apart = [&](std::size_t a, std::size_t b) { return glm::any(glm::lessThan(hi[a], lo[b])) || glm::any(glm::lessThan(hi[b], lo[a])); };
  for (std::size_t a = 0; a < polys.size(); ++a)
    for (std::size_t b = a + 1; b < polys.size(); ++b)
      if (!apart(a, b))
      for (std::size_t i = 0; i < polys[a].size(); ++i)
        for (std::size_t k = 0; k < polys[b].size(); ++k) {
          const glm::vec2 p0 = polys[a][i], p1 = polys[a][(i + 1) % polys[a].size()];
          const float t = Crossing(p0, p1, polys[b][k], polys[b][(k + 1) % polys[b].size()]);
          if (t > 0) levels.push_back(p0.y + (p1.y - p0.y) * t);
        }
  std::erase_if(levels, [&](float z) { return z < zMin || z > zMax; });
  std::sort(levels.begin(), levels.end());
  levels.erase(std::unique(levels.begin(), levels.end(), [](float a, float b) { return b - a < 1e-5f; }), levels.end());

  struct Edge {
    std::size_t poly, index;
    bool operator==(const Edge&) const = default;
  };
  auto edgeX = [&](Edge e, float z) {
    const Polygon& p = polys[e.poly];
    const glm::vec2 a = p[e.index], b = p[(e.index + 1) % p.size()];
    return std::abs(b.y - a.y) < 1e-12f ? a.x : a.x + (b.x - a.x) * (z - a.y) / (b.y - a.y);
  };
  // A convex outline meets a level in one span: its left and right edges there.
  auto span = [&](std::size_t poly, float z, Edge& left, Edge& right) {
    const Polygon& p = polys[poly];
    int found = 0;
    for (std::size_t i = 0; i < p.size() && found < 2; ++i) {
      const glm::vec2 a = p[i], b = p[(i + 1) % p.size()];
      if ((a.y < z) == (b.y < z)) continue;
      (found++ == 0 ? left : right) = Edge{poly, i};
    }
    if (found < 2) return false;
    if (edgeX(left, z) > edgeX(right, z)) std::swap(left, right);
    return true;
  };
  struct Trapezoid {
    Edge left, right;
    float from;
  };
  std::vector<Trapezoid> open;
  std::vector<Polygon> pieces;
  auto close = [&](const Trapezoid& t, float to) {
    Polygon q{{edgeX(t.left, t.from), t.from}, {edgeX(t.right, t.from), t.from}, {edgeX(t.right, to), to}, {edgeX(t.left, to), to}};
    pieces.push_back(std::move(q));
  };
  for (std::size_t l = 0; l + 1 < levels.size(); ++l) {
    const float z0 = levels[l], z1 = levels[l + 1], zm = (z0 + z1) * 0.5f;
    std::vector<std::pair<Edge, Edge>> spans;
    Edge pl{}, pr{};
    if (span(0, zm, pl, pr)) spans.emplace_back(pl, pr);
    for (std::size_t h = 1; h < polys.size() && !spans.empty(); ++h) {
      if (zm <= lo[h].y || zm >= hi[h].y) continue;
      Edge hl{}, hr{};
      if (!span(h, zm, hl, hr)) continue;
      const float hx0 = edgeX(hl, zm), hx1 = edgeX(hr, zm);
      std::vector<std::pair<Edge, Edge>> rest;
      for (auto [a, b] : spans) {
        const float x0 = edgeX(a, zm), x1 = edgeX(b, zm);
        if (hx1 <= x0 || hx0 >= x1) {
          rest.emplace_back(a, b);
          continue;
        }
        if (hx0 > x0) rest.emplace_back(a, hl);
        if (hx1 < x1) rest.emplace_back(hr, b);
      }
      spans = std::move(rest);
    }
    // Trapezoids go on while their two sides do; the others end at this level.
    std::vector<Trapezoid> next;
    for (auto [a, b] : spans) {
      auto it = std::find_if(open.begin(), open.end(), [&](const Trapezoid& t) { return t.left == a && t.right == b; });
      next.push_back(it != open.end() ? *it : Trapezoid{a, b, z0});
    }
    for (const Trapezoid& t : open)
      if (std::none_of(next.begin(), next.end(), [&](const Trapezoid& n) { return n.left == t.left && n.right == t.right; }))
        close(t, z0);
    open = std::move(next);
  }
  if (!levels.empty())
    for (const Trapezoid& t : open) close(t, levels.back());
  return pieces;
}

void StackedSolids::AddSides(MeshBuilder& builder, std::size_t index, const std::vector<std::size_t>& near) const {
  const Solid& s = m_Solids[index];
  if (s.top - s.bottom <= kEpsilon) return;
  for (std::size_t e = 0; e < s.outline.size(); ++e) {
    const glm::vec2 a = s.outline[e], b = s.outline[(e + 1) % s.outline.size()];
    // Cut the side where other outlines cross it; each stretch is inside the same solids throughout.
    std::vector<float> cuts{0, 1};
    for (std::size_t j : near) {
      const Solid& o = m_Solids[j];
      for (std::size_t k = 0; k < o.outline.size(); ++k) {
        const float t = Crossing(a, b, o.outline[k], o.outline[(k + 1) % o.outline.size()]);
        if (t > 0) cuts.push_back(t);
      }
    }
    std::sort(cuts.begin(), cuts.end());
    for (std::size_t c = 0; c + 1 < cuts.size(); ++c) {
      const glm::vec2 p0 = a + (b - a) * cuts[c], p1 = a + (b - a) * cuts[c + 1];
      if (glm::length(p1 - p0) <= kEpsilon) continue;
      const glm::vec2 mid = (p0 + p1) * 0.5f;
      // The heights of this stretch no other solid encloses.
      std::vector<std::pair<float, float>> open{{s.bottom, s.top}};
      for (std::size_t j : near) {
        const Solid& o = m_Solids[j];
        if (open.empty()) break;
        if (o.top - o.bottom <= kEpsilon || !StrictlyInside(o.outline, mid)) continue;
        std::vector<std::pair<float, float>> left;
        for (auto [lo, hi] : open) {
          if (o.bottom > lo + kEpsilon) left.emplace_back(lo, std::min(hi, o.bottom));
          if (o.top < hi - kEpsilon) left.emplace_back(std::max(lo, o.top), hi);
        }
        std::erase_if(left, [](auto r) { return r.second - r.first <= kEpsilon; });
        open = std::move(left);
      }
      const glm::vec2 out2 = mid - s.centre;
      const glm::vec3 outward(out2.x, 0, out2.y);
      for (auto [lo, hi] : open) {
        const glm::vec3 q0(p0.x, lo, p0.y), q1(p1.x, lo, p1.y), q2(p1.x, hi, p1.y), q3(p0.x, hi, p0.y);
        builder.Triangle(q0, q1, q2, outward, s.color, s.slot);
        builder.Triangle(q0, q2, q3, outward, s.color, s.slot);
      }
    }
  }
}

void StackedSolids::Build(MeshBuilder& builder) const {
  // Higher tops first: drawn in order, they hide what is under them before it is shaded.
  std::vector<std::size_t> order(m_Solids.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return m_Solids[a].top > m_Solids[b].top; });
  for (std::size_t i : order) {
    const Solid& s = m_Solids[i];
    if (s.open) continue;
    for (const Polygon& q : VisibleTop(i)) {
      const glm::vec3 a(q[0].x, s.top, q[0].y), b(q[1].x, s.top, q[1].y), c(q[2].x, s.top, q[2].y), d(q[3].x, s.top, q[3].y);
      builder.Triangle(a, b, c, {0, 1, 0}, s.color, s.slot);
      builder.Triangle(a, c, d, {0, 1, 0}, s.color, s.slot);
    }
  }
  for (std::size_t i = 0; i < m_Solids.size(); ++i) {
    std::vector<std::size_t> near;
    for (std::size_t j = 0; j < m_Solids.size(); ++j)
      if (j != i && glm::length(m_Solids[j].centre - m_Solids[i].centre) < m_Solids[j].radius + m_Solids[i].radius) near.push_back(j);
    AddSides(builder, i, near);
  }
  for (const PrimitiveDesc& part : m_Whole) builder.Add(part);
}

}  // namespace eng
