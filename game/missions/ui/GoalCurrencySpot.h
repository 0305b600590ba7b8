#pragma once
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Curve.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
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

// A mission prop: on request an asteroid falls from the sky onto it and scatters a ring of
// collectable units around it; it reports how many of them have been picked up.
class GoalCurrencySpot : public eng::Component {
 public:
  static constexpr float c_FallHeight = 20;
  static constexpr float c_FallSideOffset = 5;

  const eng::Template* m_AsteroidTemplate = nullptr;
  float m_AsteroidDuration = 1.2f;
  const CurrencyData* m_CurrencyData = nullptr;
  float m_CurrencyDuration = 0.5f;
  float m_CurrencyHeight = 1.5f;
  eng::Curve m_CurrencyHeightCurve;
  glm::vec2 m_RadiusRange{1.5f, 3};
  int m_Count = 8;

  eng::Signal<int> onCurrencyCollected;

  static void BindFields(eng::Fields<GoalCurrencySpot>& f);

  void GenerateCurrency();
  bool IsDropping() const { return m_Drop.IsRunning(); }
  int GetCollectedCount() const { return m_CollectedCount; }
  const std::vector<eng::Ref<Currency>>& GetCurrencies() const { return m_Currencies; }
  // The angle in degrees of unit `_Index` of `_Count` around the spot, after the base angle.
  static float ScatterAngle(float _BaseAngle, int _Index, int _Count);

 private:
  static eng::Routine Drop(GoalCurrencySpot* _Self);
  void Scatter();

  std::vector<eng::Ref<Currency>> m_Currencies;
  std::vector<glm::vec3> m_Targets;
  int m_CollectedCount = 0;
  eng::RoutineHandle m_Drop;
};

}  // namespace game
