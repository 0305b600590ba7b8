#pragma once
// A small planet built in code for tests: a navigation mesh over a round walkable ground of the given
// radius centred on the origin, a player spot at the centre, and the level offering the given kinds.
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavSurface.h"
#include "game/world/level/Level.h"

namespace game::testing_support {

inline Level& RoundPlanet(eng::World& _World, float _Radius, std::vector<const CurrencyData*> _Kinds) {
  eng::Object& planet = _World.CreateObject("Planet");
  planet.AddComponent<eng::NavMesh>();
  eng::Object& ground = _World.CreateObject("Ground", &planet);
  ground.GetTransform().SetPosition({0, -0.5f, 0});
  auto& surface = ground.AddComponent<eng::NavSurface>();
  surface.m_Cylinder = true;
  surface.m_Radius = _Radius;
  surface.m_Height = 1;
  eng::Object& spot = _World.CreateObject("PlayerSpot", &planet);
  Level& level = planet.AddComponent<Level>();
  level.m_PlayerSpot = &spot;
  level.m_LevelCurrencies = std::move(_Kinds);
  return level;
}

}  // namespace game::testing_support
