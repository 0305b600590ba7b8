#pragma once
#include "game/missions/NeedsMirror.h"
#include "game/missions/TargetedGoalStep.h"

namespace game {

class BubbleSpot;

// Grow a bubble: open it (m_InflateUnlock) or bring it to an inflation level. The panel lists what
// its next level still needs.
class GoalStep_ExtendBubble : public TargetedGoalStep {
 public:
  eng::Ref<BubbleSpot> m_BubbleSpot;
  bool m_InflateUnlock = false;
  int m_InflateLevel = 1;

  static void BindFields(eng::Fields<GoalStep_ExtendBubble>& f);

  void Begin() override;
  int GetWordingValueCount() const override { return 0; }
  int GetWordingIconCount() const override { return 0; }
  std::string GetMissingReference() const override { return !m_BubbleSpot ? "m_BubbleSpot" : ""; }
  void End() override;

 private:
  bool IsDone() const;

  NeedsMirror m_Needs;
  eng::ScopedConnection m_InflateConnection;
};

}  // namespace game
