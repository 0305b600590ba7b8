#pragma once
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "game/framework/SingletonMB.h"

namespace eng {
template <class C>
class Fields;
}

namespace game {

class MiniMap_Zone;

// The planet's side of the in-game map: the map button of the top bar opens it, with the opened
// zones lit and the astronaut's marker where he stands.
class MiniMap : public SingletonMB<MiniMap> {
 public:
  std::vector<eng::Ref<MiniMap_Zone>> m_MiniMapZones;
  float m_Size = 50;          // half the planet's extent on the map, in world units
  glm::vec2 m_Offset{0, 0};  // x and z of the planet's centre, negated

  static void BindFields(eng::Fields<MiniMap>& f);

  void DisplayMiniMap();
  // Where the astronaut stands on the map picture, -1..1 each way.
  glm::vec2 PlayerPercent(const glm::vec3& _PlayerPos) const;

 protected:
  void OnBegin() override;

 private:
  eng::ScopedConnection m_ButtonConnection;
};

}  // namespace game
