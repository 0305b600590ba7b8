#pragma once
#include "engine/core/Curve.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace eng {
class Animator;
class Component;
class MeshRenderer;
class Object;
}  // namespace eng

namespace game {

// What both kinds of spaceship share once repaired: the check that the planet may be left (every
// worker rescued) and the take-off at LAUNCH. The ships hold these fields and start the routine.
class SpaceshipLaunch {
 public:
  eng::Ref<eng::Animator> m_TakeoffAnimator;  // receives the trigger "End"
  float m_TakeoffDuration = 2;
  float m_TakeoffHeight = 30;
  eng::Curve m_TakeoffCurve;                 // climb profile over 0..1 (linear when empty)
  eng::Ref<eng::MeshRenderer> m_GroundEffect;  // faded out as the ship leaves the ground

  template <class C, class F>
  static void BindLaunchFields(F& f) {
    f("m_TakeoffAnimator", &C::m_TakeoffAnimator);
    f("m_TakeoffDuration", &C::m_TakeoffDuration).Range(0, 600);
    f("m_TakeoffHeight", &C::m_TakeoffHeight).Range(-10000, 10000);
    f("m_TakeoffCurve", &C::m_TakeoffCurve);
    f("m_GroundEffect", &C::m_GroundEffect);
  }

  // The repaired ship asks to leave: with every worker rescued the game goes from GAME to
  // WAITING_TO_LAUNCH (true); otherwise the player is reminded of the stranded workers (false).
  // Any phase but GAME leaves the phase alone, so the planet advances once.
  static bool CheckLaunch();

  // Waits 0.5 s, fires "End", fades the ground effect over 0.5 s and climbs `m_TakeoffHeight`
  // along the curve; at the top (exactly) the map of planets opens.
  static eng::Routine Takeoff(eng::Component* _Ship, SpaceshipLaunch* _Launch);
};

}  // namespace game
