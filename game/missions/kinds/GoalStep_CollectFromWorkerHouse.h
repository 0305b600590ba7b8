#pragma once
#include "game/missions/TargetedGoalStep.h"

namespace game {

class CurrencyData;
class CurrencyZone_Pickable;

// Take an amount of currency from a worker house's pick-up zone, one pick at a time.
class GoalStep_CollectFromWorkerHouse : public TargetedGoalStep {
 public:
  static constexpr const char* c_SellPrefix = "Sell and ";

  const CurrencyData* m_CurrencyData = nullptr;
  eng::Ref<CurrencyZone_Pickable> m_WorkerHouse;
  int m_Amount = 3;

  static void BindFields(eng::Fields<GoalStep_CollectFromWorkerHouse>& f);

  void Begin() override;
  int GetWordingValueCount() const override { return 2; }
  int GetWordingIconCount() const override { return 1; }
  std::string GetMissingReference() const override { return !m_CurrencyData ? "m_CurrencyData" : !m_WorkerHouse ? "m_WorkerHouse" : ""; }
  void End() override;
  bool CanSkipPanCam() const override { return false; }
  int GetAmountPicked() const { return m_AmountPicked; }

 private:
  void Refresh();

  // Counts from 0: the mission ends on the m_Amount-th pick.
  int m_AmountPicked = 0;
  eng::ScopedConnection m_PickConnection;
  eng::ScopedConnection m_StackConnection;
};

}  // namespace game
