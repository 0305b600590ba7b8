#pragma once
#include "game/missions/PayGoalStep.h"

namespace game {

class Converter;

// Repair a converter; the text's icon is the kind it puts out. The converter keeps its own look
// (no current-goal mark).
class GoalStep_UnlockTransformator : public PayGoalStep {
 public:
  eng::Ref<Converter> m_Transformator;

  static void BindFields(eng::Fields<GoalStep_UnlockTransformator>& f);

  int GetWordingIconCount() const override { return 1; }
  std::string GetMissingReference() const override { return !m_Transformator ? "m_Transformator" : ""; }

 protected:
  eng::Object* PaidObject() const override;
  NeedCurrency* MirroredNeed() const override;
  bool IsAlreadyDone() const override;
  std::string WordingIcon() const override;
};

}  // namespace game
