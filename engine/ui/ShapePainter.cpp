/*
 * Draws each built-in shape from a signed distance function, evaluated once per pixel and turned
 * into alpha over plain white. Defs holds the table of shapes, built on first use; Names lists it
 * and Paint searches it by name, then hands the entry to Render. Shape space runs from -1 to 1
 * with y up, so one definition serves every size. Placeholder paints its pixels directly and is
 * not in the table.
 */
#include "engine/ui/ShapePainter.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace eng::ui {

namespace {

using Sdf = std::function<float(glm::vec2)>;  // signed distance in units of the half size; < 0 inside

// Shrinks the box by r, measures the distance to that inner box and takes r off again, which
// rounds the corners. With half 0.98 and r 0.6, the point (0.98, 0) gives 0.6 - 0.6 = 0, exactly
// on the edge.
float RoundedBox(glm::vec2 p, glm::vec2 half, float r) {
  glm::vec2 q = glm::abs(p) - half + glm::vec2(r);
  return glm::length(glm::max(q, glm::vec2(0))) + std::min(std::max(q.x, q.y), 0.f) - r;
}

// Unsigned distance to a line; callers subtract half the stroke width to give it body. The ends
// must differ, or the division is by zero.
float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
  glm::vec2 pa = p - a, ba = b - a;
  float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.f, 1.f);
  return glm::length(pa - ba * h);
}

// Keeps the smallest squared distance to an edge and flips the sign at each edge crossed by a
// sideways ray, so an odd number of crossings means inside. Neighbouring points must differ, since
// each edge is divided by its squared length.
float Polygon(glm::vec2 p, const std::vector<glm::vec2>& v) {
  float d = glm::dot(p - v[0], p - v[0]);
  float s = 1;
  for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    glm::vec2 e = v[j] - v[i], w = p - v[i];
    glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.f, 1.f);
    d = std::min(d, glm::dot(b, b));
    bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

// Ten points 36 degrees apart starting at the top, with outer and inner radius alternating. The
// small downward shift evens out the space above and below.
std::vector<glm::vec2> StarPoints() {
  std::vector<glm::vec2> v;
  for (int i = 0; i < 10; ++i) {
    float a = 3.14159265f / 2 + float(i) * 3.14159265f / 5;
    float r = i % 2 ? 0.42f : 0.95f;
    v.push_back({r * std::cos(a), r * std::sin(a) - 0.06f});
  }
  return v;
}

std::vector<glm::vec2> HeartPoints() {
  std::vector<glm::vec2> v;
  for (int i = 0; i < 96; ++i) {
    // Stops one step before the full turn, so the first point is not repeated as a zero-length
    // closing edge.
    float t = float(i) / 96.f * 6.2831853f;
    float x = 16 * std::pow(std::sin(t), 3.f);
    float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
    // Scales the curve into the unit square: the bottom tip, at -17, lands at -17 / 17.5 + 0.1,
    // about -0.87.
    v.push_back({x / 17.5f, y / 17.5f + 0.1f});
  }
  return v;
}

struct ShapeDef {
  const char* name;
  Sdf sdf;
  float border;    // in units of the half size
  float softness;  // edge blur in units of the half size (0: crisp)
};

const std::vector<ShapeDef>& Defs() {
  static const std::vector<ShapeDef> defs = [] {
    // The point lists are static so that the lambdas can use them without a capture and still find
    // them after this builder returns.
    static const auto star = StarPoints();
    static const auto heart = HeartPoints();
    static const std::vector<glm::vec2> triangle{{0, 0.86f}, {0.92f, -0.72f}, {-0.92f, -0.72f}};
    static const std::vector<glm::vec2> arrow{{0, 0.95f},    {0.8f, 0.1f},    {0.3f, 0.1f},  {0.3f, -0.9f},
                                              {-0.3f, -0.9f}, {-0.3f, 0.1f}, {-0.8f, 0.1f}};
    std::vector<ShapeDef> d;
    d.push_back({"circle", [](glm::vec2 p) { return glm::length(p) - 0.96f; }, 0, 0});
    d.push_back({"ring", [](glm::vec2 p) { return std::abs(glm::length(p) - 0.8f) - 0.16f; }, 0, 0});
    // The border just covers the corner: the curve begins 0.98 - 0.6 = 0.38 from the centre, which
    // is 0.62 from the picture's edge.
    d.push_back({"rounded", [](glm::vec2 p) { return RoundedBox(p, glm::vec2(0.98f), 0.6f); }, 0.62f, 0});
    d.push_back({"pill", [](glm::vec2 p) { return RoundedBox(p, glm::vec2(0.98f), 0.98f); }, 0.99f, 0});
    d.push_back({"square", [](glm::vec2 p) { return std::max(std::abs(p.x), std::abs(p.y)) - 1.f; }, 0, 0});
    // Subtracting a constant from a polygon's distance grows it by that much and rounds its outer
    // corners.
    d.push_back({"arrow", [](glm::vec2 p) { return Polygon(p, arrow) - 0.02f; }, 0, 0});
    d.push_back({"star", [](glm::vec2 p) { return Polygon(p, star) - 0.03f; }, 0, 0});
    d.push_back({"triangle", [](glm::vec2 p) { return Polygon(p, triangle) - 0.04f; }, 0, 0});
    d.push_back({"check", [](glm::vec2 p) {
                   return std::min(Segment(p, {-0.62f, 0.02f}, {-0.18f, -0.48f}), Segment(p, {-0.18f, -0.48f}, {0.66f, 0.5f})) - 0.16f;
                 }, 0, 0});
    d.push_back({"cross", [](glm::vec2 p) {
                   return std::min(Segment(p, {-0.6f, -0.6f}, {0.6f, 0.6f}), Segment(p, {-0.6f, 0.6f}, {0.6f, -0.6f})) - 0.15f;
                 }, 0, 0});
    d.push_back({"plus", [](glm::vec2 p) {
                   return std::min(Segment(p, {-0.65f, 0}, {0.65f, 0}), Segment(p, {0, -0.65f}, {0, 0.65f})) - 0.16f;
                 }, 0, 0});
    d.push_back({"minus", [](glm::vec2 p) { return Segment(p, {-0.65f, 0}, {0.65f, 0}) - 0.16f; }, 0, 0});
    d.push_back({"heart", [](glm::vec2 p) { return Polygon(p, heart); }, 0, 0});
    d.push_back({"glow", [](glm::vec2 p) { return glm::length(p) - 0.25f; }, 0, 0.7f});
    d.push_back({"shadow", [](glm::vec2 p) { return RoundedBox(p, glm::vec2(0.6f), 0.3f); }, 0.98f, 0.36f});
    return d;
  }();
  return defs;
}

ShapePainter::Shape Render(const ShapeDef& def, int size) {
  ShapePainter::Shape s;
  s.size = size;
  // Colour stays white even where alpha is 0, so filtering at the edges blends in no dark fringe.
  s.rgba.assign(std::size_t(size) * size * 4, 255);
  const float half = float(size) / 2;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Top row first: y grows downwards in the picture, upwards in shape space.
      glm::vec2 p((float(x) + 0.5f - half) / half, (half - float(y) - 0.5f) / half);
      float d = def.sdf(p);
      float a;
      if (def.softness > 0) {
        float t = std::clamp(d / def.softness, 0.f, 1.f);
        a = (1 - t) * (1 - t) * (1 + 2 * t);  // a smooth fall-off outside the core
      } else {
        // d * half is the distance in pixels, giving a ramp one pixel wide: 0.5 on the edge, 1
        // from half a pixel inside.
        a = std::clamp(0.5f - d * half, 0.f, 1.f);
      }
      s.rgba[(std::size_t(y) * size + x) * 4 + 3] = static_cast<std::uint8_t>(std::lround(a * 255));
    }
  // Rounding down keeps a stretchable middle: a pill at size 64 gets 0.99 * 32 = 31.68, so 31,
  // leaving two pixels between the borders.
  float b = std::floor(def.border * half);
  s.border = glm::vec4(b);
  return s;
}

}  // namespace

const std::vector<std::string>& ShapePainter::Names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const auto& d : Defs()) n.push_back(d.name);
    return n;
  }();
  return names;
}

// Leaves out untouched when the name is not found.
bool ShapePainter::Paint(std::string_view name, int size, Shape& out) {
  for (const auto& d : Defs())
    if (name == d.name) {
      out = Render(d, size);
      return true;
    }
  return false;
}

ShapePainter::Shape ShapePainter::Placeholder(int size) {
  // Magenta and white checks with a dark frame: impossible to mistake for real art.
  Shape s;
  s.size = size;
  s.rgba.resize(std::size_t(size) * size * 4);
  // At least 1, because small sizes would otherwise divide by a zero cell below. Size 64 gives
  // cells of 16 and a frame of 4.
  const int cell = std::max(1, size / 4), frame = std::max(1, size / 16);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      std::uint8_t* px = &s.rgba[(std::size_t(y) * size + x) * 4];
      bool edge = x < frame || y < frame || x >= size - frame || y >= size - frame;
      bool magenta = ((x / cell) + (y / cell)) % 2 == 0;
      if (edge) px[0] = 60, px[1] = 20, px[2] = 60;
      else if (magenta) px[0] = 255, px[1] = 0, px[2] = 200;
      else px[0] = px[1] = px[2] = 255;
      px[3] = 255;
    }
  return s;
}

}  // namespace eng::ui
