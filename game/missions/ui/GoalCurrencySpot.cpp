/*
 * Drops an asteroid onto the prop's position and throws collectable units out in a ring around it.
 * GenerateCurrency starts the Drop routine, which moves the asteroid down, destroys it, calls
 * Scatter to create the units and then moves them along an arc to their targets. Scatter fills
 * m_Currencies and m_Targets side by side, and the routine relies on equal indices in both. Each
 * pick-up raises a shared count and reports it through onCurrencyCollected.
 */
#include "game/missions/ui/GoalCurrencySpot.h"

#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/data/Template.h"
#include "game/economy/currency/Currency.h"
#include "game/economy/currency/CurrencyData.h"

namespace game {

ENG_COMPONENT(GoalCurrencySpot);

namespace {
// Turns a heading into a unit vector on the ground plane: 0 degrees is +Z and 90 degrees is +X.
glm::vec3 Horizontal(float _Degrees) {
  const float r = glm::radians(_Degrees);
  return glm::vec3(std::sin(r), 0, std::cos(r));
}
}  // namespace

void GoalCurrencySpot::BindFields(eng::Fields<GoalCurrencySpot>& f) {
  f("m_AsteroidTemplate", &GoalCurrencySpot::m_AsteroidTemplate);
  f("m_AsteroidDuration", &GoalCurrencySpot::m_AsteroidDuration).Range(0, 60);
  f("m_CurrencyData", &GoalCurrencySpot::m_CurrencyData);
  f("m_CurrencyDuration", &GoalCurrencySpot::m_CurrencyDuration).Range(0, 60);
  f("m_CurrencyHeight", &GoalCurrencySpot::m_CurrencyHeight).Range(0, 100);
  f("m_CurrencyHeightCurve", &GoalCurrencySpot::m_CurrencyHeightCurve);
  f("m_RadiusRange", &GoalCurrencySpot::m_RadiusRange);
  f("m_Count", &GoalCurrencySpot::m_Count).Range(0, 1000);
}

float GoalCurrencySpot::ScatterAngle(float _BaseAngle, int _Index, int _Count) {
  // Units share the circle evenly: with a base of 10 and a count of 8 the step is 45 degrees, so
  // index 2 lies at 100. A count of 0 returns the base and avoids a division by zero.
  return _Count > 0 ? _BaseAngle + 360.f / static_cast<float>(_Count) * static_cast<float>(_Index) : _BaseAngle;
}

void GoalCurrencySpot::GenerateCurrency() {
  // A drop still in progress is stopped first, so two routines do not move the same lists of
  // units.
  StopRoutine(m_Drop);
  m_Drop = StartRoutine(Drop(this));
}

eng::Routine GoalCurrencySpot::Drop(GoalCurrencySpot* _Self) {
  eng::World& world = _Self->GetWorld();
  const glm::vec3 spot = _Self->GetTransform().Position();
  // The fall starts 20 above the spot and 5 to a random side, so the asteroid comes in at a slant.
  const glm::vec3 start = spot + glm::vec3(0, c_FallHeight, 0) + Horizontal(world.GetRandom().Range(0.f, 360.f)) * c_FallSideOffset;
  eng::Ref<eng::Object> asteroid;
  if (_Self->m_AsteroidTemplate)
    asteroid.Reset(world.Instantiate(*_Self->m_AsteroidTemplate, start, glm::quat(1, 0, 0, 0), &_Self->GetObject()));
  float t = 0;
  do {
    // The time is a fraction of the duration; a duration of 0 makes it 1 at once, and the loop
    // body still runs for one frame.
    t = _Self->m_AsteroidDuration > 0 ? t + _Self->GetTime().Delta() / _Self->m_AsteroidDuration : 1.f;
    // The reference is read again after each wait, because the object may have been destroyed in
    // the meantime.
    if (eng::Object* rock = asteroid.Get()) {
      rock->GetTransform().SetPosition(glm::mix(start, spot, glm::clamp(t, 0.f, 1.f)));
      rock->GetTransform().SetForward(glm::normalize(spot - start));
    }
    co_await eng::NextFrame{};
  } while (t < 1);
  if (eng::Object* rock = asteroid.Get()) world.Destroy(*rock);
  // The units are created only after the impact, and the second loop needs the lists this fills.
  _Self->Scatter();

  t = 0;
  do {
    t = _Self->m_CurrencyDuration > 0 ? t + _Self->GetTime().Delta() / _Self->m_CurrencyDuration : 1.f;
    const float u = glm::clamp(t, 0.f, 1.f);
    // The lift is added on top of the straight path from spot to target, so the height curve alone
    // shapes the arc. With a height of 1.5, a curve value of 0.5 raises a unit by 0.75.
    const float lift = glm::mix(0.f, _Self->m_CurrencyHeight, _Self->m_CurrencyHeightCurve.Evaluate(u));
    for (std::size_t i = 0; i < _Self->m_Currencies.size(); ++i)
      if (Currency* unit = _Self->m_Currencies[i].Get(); unit && !unit->IsCollected())
        unit->GetTransform().SetPosition(glm::mix(spot, _Self->m_Targets[i], u) + glm::vec3(0, lift, 0));
    co_await eng::NextFrame{};
  } while (t < 1);
  // The curve need not return to 0 at its end, so units not yet collected are set exactly on their
  // targets.
  for (std::size_t i = 0; i < _Self->m_Currencies.size(); ++i)
    if (Currency* unit = _Self->m_Currencies[i].Get(); unit && !unit->IsCollected())
      unit->GetTransform().SetPosition(_Self->m_Targets[i]);
}

void GoalCurrencySpot::Scatter() {
  m_Currencies.clear();
  m_Targets.clear();
  m_CollectedCount = 0;
  if (!m_CurrencyData || !m_CurrencyData->m_Template) {
    eng::Log::Error("GoalCurrencySpot " + GetObject().Path() + ": no currency kind or unit template; nothing falls");
    return;
  }
  eng::World& world = GetWorld();
  const glm::vec3 spot = GetTransform().Position();
  const float base = world.GetRandom().Range(0.f, 360.f);
  // Sorting the two ends lets the range be entered in either order.
  const float low = std::min(m_RadiusRange.x, m_RadiusRange.y);
  const float high = std::max(m_RadiusRange.x, m_RadiusRange.y);
  for (int i = 0; i < m_Count; ++i) {
    // Angles are even but each distance is drawn separately, by default between 1.5 and 3, so the
    // ring looks uneven.
    const glm::vec3 target = spot + Horizontal(ScatterAngle(base, i, m_Count)) * world.GetRandom().Range(low, high);
    eng::Object* object = world.Instantiate(*m_CurrencyData->m_Template, spot, glm::quat(1, 0, 0, 0));
    Currency* unit = object ? object->GetComponent<Currency>() : nullptr;
    // Skipping before either list grows keeps the indices of units and targets matched.
    if (!unit) continue;
    // The count goes up before it is sent, so the first pick-up reports 1.
    unit->onCollected.Connect(*this, [this](Currency&) { onCurrencyCollected.Emit(++m_CollectedCount); });
    m_Currencies.emplace_back(unit);
    m_Targets.push_back(target);
  }
}

}  // namespace game
