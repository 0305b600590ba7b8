#pragma once
#include <functional>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Curve.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/map/MetaInterfaces.h"

namespace eng {
class Template;
template <class C>
class Fields;
}  // namespace eng

namespace game {

// The small spaceship of the map: it grows out of the finished planet, flies along the curves to
// the next one and shrinks onto it, then lands with an effect, makes the planet pulse and goes.
class MetaSpaceShip : public eng::Component, public IMetaSpaceShip {
 public:
  float m_Duration = 2;
  eng::Curve m_MoveCurve;
  eng::Curve m_RotationCurve;
  eng::Curve m_ScaleCurve;  // 0 at both ends and 1 in flight: the ship is tiny on the planets
  const eng::Template* m_LandingFX = nullptr;

  static void BindFields(eng::Fields<MetaSpaceShip>& f);

  void Play(IMetaPlanet* _TargetPlanet, const glm::vec3& _FromPos, const glm::vec3& _ToPos, const glm::vec3& _FromDir,
            const glm::vec3& _ToDir, std::function<void()> _OnEnded) override;

 private:
  struct Flight {
    eng::Ref<IMetaPlanet> target;
    glm::vec3 fromPos, toPos, fromDir, toDir;
    std::function<void()> onEnded;
  };
  static eng::Routine FlightRoutine(MetaSpaceShip* _Self, Flight _Flight);

  glm::vec3 m_StartScale{1};
};

}  // namespace game
