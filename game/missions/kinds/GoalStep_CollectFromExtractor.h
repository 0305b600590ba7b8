#pragma once
#include "game/missions/CollectFromSourceGoalStep.h"

namespace game {

class GenerateCurrency;

// Take what a production machine has made; the camera always shows the machine.
class GoalStep_CollectFromExtractor : public CollectFromSourceGoalStep {
 public:
  eng::Ref<GenerateCurrency> m_Extractor;

  static void BindFields(eng::Fields<GoalStep_CollectFromExtractor>& f);

  int GetWordingIconCount() const override { return 1; }
  std::string GetMissingReference() const override { return !m_Extractor ? "m_Extractor" : ""; }
  bool CanSkipPanCam() const override { return false; }

 protected:
  eng::Object* Source() const override;
  eng::Signal<>* TakenNotification() const override;
  const CurrencyData* SourceKind() const override;
};

}  // namespace game
