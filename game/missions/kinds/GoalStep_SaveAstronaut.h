#pragma once
#include <string>

#include "game/missions/PayGoalStep.h"

namespace game {

class BubbleSpot;
class Revivable;

// Free a stranded astronaut by opening the bubble that reaches him. The panel lists the bubble's
// needs until they are paid; the mission goes on until he is revived. The camera shows him first,
// then the bubble, then comes back to the player.
class GoalStep_SaveAstronaut : public PayGoalStep {
 public:
  // Any revivable stranded figure: a rescued worker or a HUB worker.
  eng::Ref<Revivable> m_Astronauts;
  eng::Ref<BubbleSpot> m_BubbleSpot;
  std::string m_Icon;
  eng::Ref<eng::Object> m_PointingSpot;

  static void BindFields(eng::Fields<GoalStep_SaveAstronaut>& f);

  int GetWordingIconCount() const override { return 1; }
  std::string GetMissingReference() const override;
  void PlayCamera(bool _Replay) override;
  void End() override;

 protected:
  eng::Object* PaidObject() const override;
  NeedCurrency* MirroredNeed() const override;
  bool IsAlreadyDone() const override;
  std::string WordingIcon() const override { return m_Icon; }
  bool WantsFogZone() const override { return false; }
  eng::ScopedConnection ConnectCompletion() override;

 private:
  void OnCameraLegEnded();
  // Where the camera goes first: the pointing spot, else the astronaut.
  eng::Object* FirstShown() const;

  bool m_HasShownBubble = false;
  eng::ScopedConnection m_PaidConnection;
};

}  // namespace game
