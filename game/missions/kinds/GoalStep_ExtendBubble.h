#pragma once
#include "game/missions/PayGoalStep.h"

namespace game {

class BubbleSpot;

// Grow a bubble: open it (m_InflateUnlock) or bring it to an inflation level. The panel lists what
// its next level still needs.
class GoalStep_ExtendBubble : public PayGoalStep {
 public:
  eng::Ref<BubbleSpot> m_BubbleSpot;
  bool m_InflateUnlock = false;
  int m_InflateLevel = 1;

  static void BindFields(eng::Fields<GoalStep_ExtendBubble>& f);

  std::string GetMissingReference() const override { return !m_BubbleSpot ? "m_BubbleSpot" : ""; }

 protected:
  eng::Object* PaidObject() const override;
  NeedCurrency* MirroredNeed() const override;
  bool IsAlreadyDone() const override;
  void SetGoalMark(bool _IsGoal) override;
  eng::ScopedConnection ConnectCompletion() override;
};

}  // namespace game
