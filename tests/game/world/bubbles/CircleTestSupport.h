#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/world/bubbles/Circle.h"
#include "game/world/bubbles/CircleManager.h"
#include "tests/game/framework/GameTestSupport.h"

namespace game::testing_support {

// A planet with the circle manager and circles placed by hand (x, z, radius).
class CircleTest : public GameTest {
 public:
  struct Place {
    float x, z, r;
  };

 protected:

  CircleTest() {
    manager = &world.CreateObject("CircleManager").AddComponent<CircleManager>();
    manager->m_BorderHeight = 1;
    manager->m_BorderUnderHeight = 0.5f;
    manager->m_FogOffset = 1.5f;
    manager->m_FogBorderThickness = 1;
  }

  Circle& AddCircle(Place s, bool passive = false, bool player = false) {
    eng::Object& o = world.CreateObject(player ? "Bubble" : "PassiveBubble");
    o.GetTransform().SetPosition({s.x, 0, s.z});
    Circle& c = o.AddComponent<Circle>();
    c.Init(player, passive);
    c.Refresh(s.r);
    return c;
  }
  std::vector<Circle*> AddCircles(const std::vector<Place>& places) {
    std::vector<Circle*> out;
    for (const Place& s : places) out.push_back(&AddCircle(s));
    return out;
  }

  // The point of a circle at an angle, in the outline's convention.
  static glm::vec3 PointAt(const glm::vec3& c, float r, float degrees) {
    const float a = degrees * 3.14159265f / 180;
    return {c.x + r * std::cos(a), 0, c.z - r * std::sin(a)};
  }

  CircleManager* manager = nullptr;
};

// Area enclosed by an outline: each chain closed by straight segments between its arcs' ends
// (nothing for a closed chain, the gap for a lone circle). Holes count negative.
inline double OutlineArea(const std::vector<CircleManager::ArcGroup>& groups) {
  double twice = 0;
  for (const CircleManager::ArcGroup& g : groups) {
    for (std::size_t k = 0; k < g.m_Arcs.size(); ++k) {
      const CircleManager::Arc& a = g.m_Arcs[k];
      double from = a.m_FromAngle * M_PI / 180, span = a.m_ToAngle - a.m_FromAngle;
      if (!(a.m_ToAngle > a.m_FromAngle)) span += 360;
      double to = from + span * M_PI / 180;
      const double r = a.m_Radius, cx = a.m_Center.x, cz = a.m_Center.z;
      // Integral of (x dz - z dx) along the arc, walked forward.
      twice += -r * r * (to - from) - r * cx * (std::sin(to) - std::sin(from)) + r * cz * (std::cos(from) - std::cos(to));
      const CircleManager::Arc& b = g.m_Arcs[(k + 1) % g.m_Arcs.size()];
      const double bf = b.m_FromAngle * M_PI / 180;
      const double px = cx + r * std::cos(to), pz = cz - r * std::sin(to);
      const double qx = b.m_Center.x + b.m_Radius * std::cos(bf), qz = b.m_Center.z - b.m_Radius * std::sin(bf);
      twice += px * qz - qx * pz;
    }
  }
  // Forward walks turn clockwise in (x, z): the enclosed area is the negative of the integral.
  return -twice / 2;
}

}  // namespace game::testing_support
