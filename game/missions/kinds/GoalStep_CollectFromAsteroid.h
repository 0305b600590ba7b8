#pragma once
#include "engine/routine/Routine.h"
#include "game/missions/TargetedGoalStep.h"

namespace game {

class BubbleSpot;
class CurrencyData;
class GoalCurrencySpot;

// An asteroid falls on a spot and scatters currency; pick up enough of it. The mission prepares a
// bubble and counts as done once that bubble is open.
class GoalStep_CollectFromAsteroid : public TargetedGoalStep {
 public:
  static constexpr const char* c_SellPrefix = "Sell and ";

  const CurrencyData* m_CurrencyData = nullptr;
  eng::Ref<GoalCurrencySpot> m_AsteroidSpot;
  eng::Ref<BubbleSpot> m_BubbleSpot;
  int m_Amount = 8;
  bool m_DisplayGoalOnly = false;

  static void BindFields(eng::Fields<GoalStep_CollectFromAsteroid>& f);

  void Begin() override;
  int GetWordingValueCount() const override { return m_DisplayGoalOnly ? 1 : 2; }
  int GetWordingIconCount() const override { return 1; }
  std::string GetMissingReference() const override { return !m_CurrencyData ? "m_CurrencyData" : !m_AsteroidSpot ? "m_AsteroidSpot" : ""; }
  void End() override;
  int GetAmountPicked() const { return m_AmountPicked; }

 private:
  void Refresh();
  static eng::Routine Launch(GoalStep_CollectFromAsteroid* _Self);

  int m_AmountPicked = 0;
  eng::ScopedConnection m_CollectedConnection;
  eng::ScopedConnection m_StackConnection;
  eng::RoutineHandle m_LaunchRoutine;
};

}  // namespace game
