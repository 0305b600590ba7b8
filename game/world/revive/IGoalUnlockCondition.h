#pragma once
#include <functional>

namespace game {

// What a repairable structure asks of the mission condition on its object: whether the running
// mission lets it be paid yet, and a callback for when it does. Mission conditions implement it.
class IGoalUnlockCondition {
 public:
  virtual ~IGoalUnlockCondition() = default;
  virtual bool CanUnlock() const = 0;
  // Replaces the callback run once the condition becomes true.
  virtual void SetUnlockCallback(std::function<void()> _OnUnlock) = 0;
};

}  // namespace game
