#pragma once
#include "game/missions/CollectFromSourceGoalStep.h"

namespace game {

// Take what the HUB workers have brought to the HUB (the scene's HUB).
class GoalStep_CollectFromHUB : public CollectFromSourceGoalStep {
 public:
  static void BindFields(eng::Fields<GoalStep_CollectFromHUB>& f);

 protected:
  std::string MissingSourceName() const override { return "the scene's HUB"; }
  eng::Object* Source() const override;
  eng::Signal<>* TakenNotification() const override;
  bool WantsFogZone() const override { return false; }
};

}  // namespace game
