#pragma once
#include <string>

#include "engine/core/Signal.h"
#include "game/missions/GoalStep.h"

namespace game {

class CurrencyData;

// Sell carried resources at the desk until the money saved reaches a goal. No arrow in the world:
// the top bar's and the desk view's sell arrows point at selling while it runs.
class GoalStep_SellResources : public GoalStep {
 public:
  std::string m_Wording;
  const CurrencyData* m_MoneyData = nullptr;
  int m_MoneyGoal = 5;

  static void BindFields(eng::Fields<GoalStep_SellResources>& f);

  void Begin() override;
  void End() override;
  const std::string& GetWordingFormat() const override { return m_Wording; }
  int GetWordingValueCount() const override { return 2; }
  int GetWordingIconCount() const override { return 1; }
  std::string GetMissingReference() const override { return !m_MoneyData ? "m_MoneyData" : ""; }

 protected:
  template <class C>
  static void BindSellFields(eng::Fields<C>& f) {
    GoalStep::BindFields(f);
    f("m_Wording", &GoalStep_SellResources::m_Wording);
    f("m_MoneyData", &GoalStep_SellResources::m_MoneyData);
    f("m_MoneyGoal", &GoalStep_SellResources::m_MoneyGoal).Range(0, 1000000000);
  }
  // What the teaching variant adds once the mission runs, and takes down before it ends.
  virtual void StartTeaching() {}
  virtual void StopTeaching() {}
  // The stack changed and the goal is still not reached.
  virtual void OnStillShort() {}
  int Money() const;

 private:
  void Draw();
  void OnStackChanged();
  static void EnableSellArrows(bool _Enabled);

  eng::ScopedConnection m_StackConnection;
};

}  // namespace game
