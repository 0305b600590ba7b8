#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "game/world/bubbles/BubbleSpotUnlockCondition.h"

namespace eng {
template <class C>
class Fields;
}

namespace game {

class GoalStep;

// Sits on a structure and keeps it closed to payment until its mission has started (when linear
// progression is on). For a bubble, m_StepIndex names the inflation level it gates. The structure
// leaves its opening action here; it runs once, when the mission starts.
class GoalUnlockCondition : public eng::Component, public BubbleSpotUnlockCondition {
 public:
  int m_StepIndex = 0;
  eng::Ref<GoalStep> m_Goal;

  static void BindFields(eng::Fields<GoalUnlockCondition>& f);

  bool CanUnlock() const override;
  void SetUnlockCallback(std::function<void()> _OnUnlock) override { m_UnlockCallback = std::move(_OnUnlock); }
  void RegisterUnlockCallback(std::function<void()> _OnUnlock) { SetUnlockCallback(std::move(_OnUnlock)); }
  int GetStepIndex() const override { return m_StepIndex; }

 protected:
  void OnCreate() override;

 private:
  void OnGoalStarted();

  std::function<void()> m_UnlockCallback;
  eng::ScopedConnection m_StartedConnection;
};

}  // namespace game
