#pragma once
#include "game/world/revive/IGoalUnlockCondition.h"

namespace game {

// A mission unlock condition that gates one level of a bubble spot: the spot looks on its own
// object for these and lets level `GetStepIndex()` be paid only once the condition can unlock.
class BubbleSpotUnlockCondition : public IGoalUnlockCondition {
 public:
  virtual int GetStepIndex() const = 0;
};

}  // namespace game
