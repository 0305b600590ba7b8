#pragma once
#include "game/missions/TargetedGoalStep.h"

namespace game {

class CurrencyData;

// Gather an amount of one currency kind (carried count). When the bag cannot hold what is still
// missing the text asks to sell first and the top bar points at selling.
class GoalStep_CollectCurrency : public TargetedGoalStep {
 public:
  static constexpr const char* c_SellPrefix = "Sell and%n";

  const CurrencyData* m_CurrencyData = nullptr;
  eng::Ref<eng::Object> m_TargetTr;
  int m_Amount = 10;
  bool m_DisplayGoalOnly = false;

  static void BindFields(eng::Fields<GoalStep_CollectCurrency>& f);

  void Begin() override;
  int GetWordingValueCount() const override { return m_DisplayGoalOnly ? 1 : 2; }
  int GetWordingIconCount() const override { return 1; }
  std::string GetMissingReference() const override { return !m_CurrencyData ? "m_CurrencyData" : !m_TargetTr ? "m_TargetTr" : ""; }
  void End() override;
  bool CanSkipPanCam() const override { return false; }

 private:
  void OnStackChanged();
  void Draw(int _Count);
  bool IsStackTooFull(int _Count) const;

  std::string m_CurrentWording;
  eng::ScopedConnection m_StackConnection;
};

}  // namespace game
