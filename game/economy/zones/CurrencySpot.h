#pragma once
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Curve.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace eng {
class Object;
class Template;
template <class C>
class Fields;
}  // namespace eng

namespace game {

class Currency;
class CurrencyData;
class IOxygenArea;

// A place outside the oxygen bubbles where a batch of units lies on the ground. Once all but one
// are taken, an asteroid falls after a while and scatters a new batch around the spot. A spot that
// a bubble covers produces nothing for the rest of the level.
class CurrencySpot : public eng::Component {
 public:
  enum class State : std::int32_t { NOTHING = 0, WAITING = 1, GENERATING = 2, GENERATED = 3 };

  // The asteroid starts this high above the spot and this far to one side.
  static constexpr float c_AsteroidHeight = 20.0f;
  static constexpr float c_AsteroidSideOffset = 5.0f;

  const eng::Template* m_AsteroidTemplate = nullptr;
  const CurrencyData* m_CurrencyData = nullptr;
  float m_AsteroidDuration = 1.0f;  // seconds of the fall
  float m_CurrencyDuration = 0.5f;  // seconds of the scatter
  float m_CurrencyHeight = 2.0f;    // peak of the scatter arc
  eng::Curve m_CurrencyHeightCurve;
  glm::vec2 m_RadiusRange{1, 2};    // least and greatest distance of a unit from the spot
  float m_WaitingDuration = 10.0f;  // seconds between the last-but-one pick-up and the asteroid
  int m_Count = 3;                  // units per batch

  CurrencySpot();
  ~CurrencySpot() override;

  static void BindFields(eng::Fields<CurrencySpot>& f);

  // Places a batch around the spot at once.
  void GenerateImmediate();

  State GetState() const { return m_State; }
  int GetCollectedCount() const { return m_CollectedCount; }
  const std::vector<eng::Ref<Currency>>& GetCurrencies() const { return m_Currencies; }
  // The asteroid while it falls.
  eng::Object* GetAsteroid() const { return m_Asteroid.Get(); }

 protected:
  void OnCreate() override;
  void OnBegin() override;
  void OnTick() override;

 private:
  bool IsOutsideBubbles() const;
  bool HasValidCount() const;
  // Ring positions of a new batch (a random start angle, evenly spaced, random distances).
  std::vector<glm::vec3> RingPositions();
  Currency* CreateUnit(const glm::vec3& _Position);
  void OnCollected(Currency& _Unit);
  eng::Routine AsteroidRoutine();

  eng::Ref<IOxygenArea> m_CircleManager;
  State m_State = State::NOTHING;
  std::vector<eng::Ref<Currency>> m_Currencies;
  double m_Time = 0;
  int m_CollectedCount = 0;
  eng::Ref<eng::Object> m_Asteroid;
  eng::RoutineHandle m_Routine;
};

}  // namespace game
