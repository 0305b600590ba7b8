/*
 * Flies the ship from one planet to the next in a routine that advances once a frame. Play keeps
 * the ship's scale and packs its arguments into a Flight, which the routine owns by value until
 * landing. Three curves shape position, facing and scale over the same 0 to 1 progress. On landing
 * the order is effect, planet pulse, callback, then destruction of the ship.
 */
#include "game/map/MetaSpaceShip.h"

#include <glm/glm.hpp>

#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/data/Template.h"
#include "game/framework/helpers/TimedProgress.h"

namespace game {

ENG_COMPONENT(MetaSpaceShip);

namespace {
float EvaluateClamped(const eng::Curve& _Curve, float _T) {
  // The progress is clamped before the curve reads it; an empty curve falls back to linear motion.
  const float t = TimedProgress::Clamp01(_T);
  return _Curve.Empty() ? t : _Curve.Evaluate(t);
}
glm::quat Facing(const glm::vec3& _Dir) {
  // Blending two opposite directions half and half gives a zero vector, which cannot be
  // normalized; the identity rotation stands in for it.
  return glm::length(_Dir) > 1e-5f ? eng::LookRotation(glm::normalize(_Dir)) : glm::quat(1, 0, 0, 0);
}
}  // namespace

void MetaSpaceShip::BindFields(eng::Fields<MetaSpaceShip>& f) {
  f("m_Duration", &MetaSpaceShip::m_Duration).Range(0, 60);
  f("m_MoveCurve", &MetaSpaceShip::m_MoveCurve);
  f("m_RotationCurve", &MetaSpaceShip::m_RotationCurve);
  f("m_ScaleCurve", &MetaSpaceShip::m_ScaleCurve);
  f("m_LandingFX", &MetaSpaceShip::m_LandingFX);
}

void MetaSpaceShip::Play(IMetaPlanet* _TargetPlanet, const glm::vec3& _FromPos, const glm::vec3& _ToPos,
                         const glm::vec3& _FromDir, const glm::vec3& _ToDir, std::function<void()> _OnEnded) {
  // Taken before the routine shrinks the ship, because every later scale is a fraction of this
  // one.
  m_StartScale = GetObject().GetTransform().LocalScale();
  StartRoutine(FlightRoutine(this, Flight{eng::Ref<IMetaPlanet>(_TargetPlanet), _FromPos, _ToPos, _FromDir, _ToDir,
                                          std::move(_OnEnded)}));
}

eng::Routine MetaSpaceShip::FlightRoutine(MetaSpaceShip* _Self, Flight _Flight) {
  eng::Transform& transform = _Self->GetObject().GetTransform();
  transform.SetLocalScale(_Self->m_StartScale * 0.01f);
  transform.SetRotation(Facing(_Flight.toPos - _Flight.fromPos));
  float t = 0;
  while (t < 1) {
    transform.SetPosition(glm::mix(_Flight.fromPos, _Flight.toPos, EvaluateClamped(_Self->m_MoveCurve, t)));
    transform.SetRotation(Facing(glm::mix(_Flight.fromDir, _Flight.toDir, EvaluateClamped(_Self->m_RotationCurve, t))));
    // A curve value of 0 gives 1% of the start scale, 0.5 gives 50.5% and 1 gives the full scale.
    transform.SetLocalScale(_Self->m_StartScale * glm::mix(0.01f, 1.f, EvaluateClamped(_Self->m_ScaleCurve, t)));
    co_await eng::NextFrame{};
    t = TimedProgress::Advance(t, _Self->GetTime().Delta(), _Self->m_Duration);
  }
  // The loop stops as soon as t reaches 1 without drawing that pose, so the exact end pose is set
  // here.
  transform.SetPosition(_Flight.toPos);
  transform.SetRotation(Facing(_Flight.toDir));
  transform.SetLocalScale(_Self->m_StartScale * 0.01f);
  eng::Log::Message("[MetaSpaceShip] Landed");
  eng::World& world = _Self->GetWorld();
  if (_Self->m_LandingFX) world.Instantiate(*_Self->m_LandingFX, _Flight.toPos, glm::quat(1, 0, 0, 0));
  // The target is held as a Ref and looked up only now, so a planet that is gone by landing just
  // misses its pulse.
  if (IMetaPlanet* planet = _Flight.target.Get()) planet->PlayPulse();
  eng::Object& ship = _Self->GetObject();
  // The callback may start loading the next planet; the ship goes after it has been told.
  if (_Flight.onEnded) _Flight.onEnded();
  world.Destroy(ship);
}

}  // namespace game
