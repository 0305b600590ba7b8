/*
 * Keeps a spot supplied with units through a cycle held in m_State. OnBegin lays the first batch
 * at once; OnCollected counts pick-ups against m_Currencies and starts the wait; OnTick ends the
 * wait and launches AsteroidRoutine, which drops the asteroid, scatters the next batch and returns
 * the state to GENERATED. Bubble cover is tested in OnBegin and at the end of a wait, not during
 * the fall.
 */
#include "game/economy/zones/CurrencySpot.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/data/Template.h"
#include "game/world/bubbles/IOxygenArea.h"
#include "game/economy/currency/Currency.h"
#include "game/economy/currency/CurrencyData.h"

namespace game {

ENG_COMPONENT(CurrencySpot);

namespace {
// Unit vector in the ground plane: 0 degrees points along +x, 90 along +z.
glm::vec3 Horizontal(float _Degrees) {
  const float r = glm::radians(_Degrees);
  return {std::cos(r), 0, std::sin(r)};
}
}  // namespace

CurrencySpot::CurrencySpot() : m_CurrencyHeightCurve(*eng::Curve::Preset("arc")) {}
CurrencySpot::~CurrencySpot() = default;

void CurrencySpot::BindFields(eng::Fields<CurrencySpot>& f) {
  f("m_AsteroidTemplate", &CurrencySpot::m_AsteroidTemplate);
  f("m_CurrencyData", &CurrencySpot::m_CurrencyData);
  // The lower bound stays above zero because AsteroidRoutine divides the frame time by both
  // durations.
  f("m_AsteroidDuration", &CurrencySpot::m_AsteroidDuration).Range(0.001, 600);
  f("m_CurrencyDuration", &CurrencySpot::m_CurrencyDuration).Range(0.001, 600);
  f("m_CurrencyHeight", &CurrencySpot::m_CurrencyHeight);
  f("m_CurrencyHeightCurve", &CurrencySpot::m_CurrencyHeightCurve);
  f("m_RadiusRange", &CurrencySpot::m_RadiusRange);
  f("m_WaitingDuration", &CurrencySpot::m_WaitingDuration).Range(0, 1e6);
  f("m_Count", &CurrencySpot::m_Count).Range(0, 1000);
}

void CurrencySpot::OnCreate() { m_CircleManager.Reset(GetWorld().FindFirst<IOxygenArea>()); }

bool CurrencySpot::HasValidCount() const {
  if (m_Count > 0 && m_CurrencyData && m_CurrencyData->m_Template) return true;
  eng::Log::Error("CurrencySpot " + GetObject().Path() + ": needs m_Count > 0 and an m_CurrencyData with a unit template; it stays empty");
  return false;
}

bool CurrencySpot::IsOutsideBubbles() const {
  const IOxygenArea* area = m_CircleManager.Get();
  return !area || !area->IsPositionInside(GetTransform().Position(), 0);
}

void CurrencySpot::OnBegin() {
  // OnCreate may have run before the area existed, so the search is repeated. With none found the
  // spot counts as outside.
  if (!m_CircleManager) m_CircleManager.Reset(GetWorld().FindFirst<IOxygenArea>());
  if (IsOutsideBubbles() && HasValidCount()) {
    m_State = State::GENERATED;
    m_CollectedCount = 0;
    GenerateImmediate();
  } else {
    m_State = State::NOTHING;
  }
}

std::vector<glm::vec3> CurrencySpot::RingPositions() {
  std::vector<glm::vec3> positions;
  if (m_Count <= 0) return positions;
  eng::Random& random = GetRandom();
  // With 3 units and a start of 50 degrees the angles are 50, 170 and 290; each unit then draws
  // its own distance.
  const float start = random.Range(0.0f, 360.0f);
  const float step = 360.0f / static_cast<float>(m_Count);
  // Ordered here, so a range entered as (2, 1) works like (1, 2).
  const float lo = std::min(m_RadiusRange.x, m_RadiusRange.y), hi = std::max(m_RadiusRange.x, m_RadiusRange.y);
  const glm::vec3 centre = GetTransform().Position();
  for (int i = 0; i < m_Count; ++i)
    positions.push_back(centre + Horizontal(start + step * static_cast<float>(i)) * random.Range(lo, hi));
  return positions;
}

Currency* CurrencySpot::CreateUnit(const glm::vec3& _Position) {
  if (!m_CurrencyData || !m_CurrencyData->m_Template) return nullptr;
  eng::Object* object = GetWorld().Instantiate(*m_CurrencyData->m_Template, _Position, glm::quat(1, 0, 0, 0), &GetObject());
  if (!object) return nullptr;
  Currency* unit = object->GetComponent<Currency>();
  if (!unit) {
    GetWorld().Destroy(*object);
    return nullptr;
  }
  if (!unit->m_CurrencyData) unit->m_CurrencyData = m_CurrencyData;
  // Units of an earlier batch stay subscribed: taking one later counts towards the current batch.
  unit->onCollected.Connect(*this, [this](Currency& _Unit) { OnCollected(_Unit); });
  m_Currencies.emplace_back(unit);
  return unit;
}

void CurrencySpot::GenerateImmediate() {
  // Drops the references, not the units. Resetting m_CollectedCount is left to the caller.
  m_Currencies.clear();
  for (const glm::vec3& position : RingPositions()) CreateUnit(position);
}

void CurrencySpot::OnCollected(Currency& _Unit) {
  (void)_Unit;
  // In a batch of 3 the second pick-up makes this 2, which equals 3 - 1. The size compared is that
  // of the units really created, not m_Count.
  ++m_CollectedCount;
  // The countdown starts when all units but one are taken; the last one stays where it is. Only a
  // batch lying on the ground can start it: an asteroid already on its way is not sent twice.
  if (m_State == State::GENERATED && m_CollectedCount == static_cast<int>(m_Currencies.size()) - 1) {
    m_State = State::WAITING;
    m_Time = GetTime().Now();
  }
}

void CurrencySpot::OnTick() {
  if (m_State != State::WAITING || GetTime().Now() - m_Time <= m_WaitingDuration) return;
  if (IsOutsideBubbles()) {
    m_State = State::GENERATING;
    m_Routine = StartRoutine(AsteroidRoutine());
  } else {
    m_State = State::NOTHING;  // a bubble covers the spot now: it is done for this level
  }
}

eng::Routine CurrencySpot::AsteroidRoutine() {
  const glm::vec3 centre = GetTransform().Position();
  // The start lies 20 up and 5 aside, about 20.6 away, so the fall is steep but slanted, from a
  // random side.
  const glm::vec3 start =
      centre + glm::vec3(0, c_AsteroidHeight, 0) + Horizontal(GetRandom().Range(0.0f, 360.0f)) * c_AsteroidSideOffset;
  const glm::vec3 fall = glm::normalize(centre - start);
  // Without a template the loop below still takes its time, and the batch appears after it.
  if (m_AsteroidTemplate) m_Asteroid.Reset(GetWorld().Instantiate(*m_AsteroidTemplate, start, glm::quat(1, 0, 0, 0), &GetObject()));
  if (eng::Object* asteroid = m_Asteroid.Get()) asteroid->GetTransform().SetRotation(eng::LookRotation(fall));

  float t = 0;
  while (t < 1) {
    // The last frame can carry t past 1; the clamp below keeps the asteroid from overshooting the
    // spot.
    t += GetTime().Delta() / m_AsteroidDuration;
    if (eng::Object* asteroid = m_Asteroid.Get())
      asteroid->GetTransform().SetPositionAndRotation(start + (centre - start) * std::clamp(t, 0.0f, 1.0f), eng::LookRotation(fall));
    co_await eng::NextFrame{};
  }
  if (eng::Object* asteroid = m_Asteroid.Get()) GetWorld().Destroy(*asteroid);
  m_Asteroid.Reset();

  // Units still lying from the previous batch stay in the world.
  m_Currencies.clear();
  const std::vector<glm::vec3> ring = RingPositions();
  std::vector<std::pair<eng::Ref<Currency>, glm::vec3>> scattered;
  for (const glm::vec3& position : ring)
    if (Currency* unit = CreateUnit(centre)) scattered.emplace_back(eng::Ref<Currency>(unit), position);
  // Pick-ups of old units during the wait and the fall also raised the count; starting from 0
  // keeps them out of the new batch. GENERATED is set before the scatter, so units taken in
  // mid-air already count.
  m_CollectedCount = 0;
  m_State = State::GENERATED;

  t = 0;
  while (t < 1) {
    t += GetTime().Delta() / m_CurrencyDuration;
    const float k = std::clamp(t, 0.0f, 1.0f);
    // The curve only adds height to the straight way out: for a target 2 away, k = 0.5 puts the
    // unit 1 out, raised by m_CurrencyHeight times the curve's value there.
    const float height = eng::LerpUnclamped(0, m_CurrencyHeight, m_CurrencyHeightCurve.Evaluate(k));
    for (auto& [ref, target] : scattered)
      if (Currency* unit = ref.Get(); unit && !unit->IsCollected())
        unit->GetTransform().SetPosition(centre + (target - centre) * k + glm::vec3(0, height, 0));
    co_await eng::NextFrame{};
  }
  // Ends exactly on the ring, whatever the curve gives at 1. Collected units are skipped as above,
  // so one already taken is not pulled back.
  for (auto& [ref, target] : scattered)
    if (Currency* unit = ref.Get(); unit && !unit->IsCollected()) unit->GetTransform().SetPosition(target);
}

}  // namespace game
