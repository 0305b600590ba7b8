#pragma once
#include <string>

#include "engine/core/Signal.h"
#include "game/missions/NeedsMirror.h"
#include "game/missions/TargetedGoalStep.h"

namespace game {

class NeedCurrency;

// The missions that send the player to pay something in the world (a structure, a bubble, a
// machine, a spaceship step): the panel lists what it still needs, live, while the arrows and the
// camera show where it stands. A kind says what is paid, when the mission counts as done already,
// what completes it and whether the target carries the current-goal mark.
class PayGoalStep : public TargetedGoalStep {
 public:
  void Begin() override;
  void End() override;
  const eng::Object* GetRevivedObject() const override { return PaidObject(); }
  // What the player pays now for this mission (tools and the autoplay read it).
  NeedCurrency* GetMirroredNeed() const { return MirroredNeed(); }

 protected:
  // Where the arrows point and the camera goes (nullptr when the reference is missing).
  virtual eng::Object* PaidObject() const = 0;
  // The need the panel mirrors.
  virtual NeedCurrency* MirroredNeed() const = 0;
  virtual bool IsAlreadyDone() const = 0;
  virtual void SetGoalMark(bool /*_IsGoal*/) {}
  virtual std::string WordingIcon() const { return {}; }
  virtual bool WantsFogZone() const { return true; }
  // The notification that completes the mission; by default the mirrored need being fully paid.
  virtual eng::ScopedConnection ConnectCompletion();
  // Takes down the marks, arrows, lines and listeners without ending the step.
  void StopPaying();

  NeedsMirror m_Needs;

 private:
  eng::ScopedConnection m_CompletionConnection;
};

}  // namespace game
