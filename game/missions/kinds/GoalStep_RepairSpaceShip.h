#pragma once
#include <string>

#include "game/missions/PayGoalStep.h"

namespace game {

class Revivable_SpaceShip;
enum class GamePhase;

// Repair the older spaceship, paid in one go. The mission stays open while the ship waits for the
// rescued workers and ends only when the game enters WAITING_TO_LAUNCH; its reward is paid then.
class GoalStep_RepairSpaceShip : public PayGoalStep {
 public:
  eng::Ref<Revivable_SpaceShip> m_SpaceShip;
  std::string m_SpaceShipIcon = "Spaceship";

  static void BindFields(eng::Fields<GoalStep_RepairSpaceShip>& f);

  GoalStep_RepairSpaceShip();
  int GetWordingIconCount() const override { return 1; }
  std::string GetMissingReference() const override { return !m_SpaceShip ? "m_SpaceShip" : ""; }
  void End() override;

 protected:
  eng::Object* PaidObject() const override;
  NeedCurrency* MirroredNeed() const override;
  bool IsAlreadyDone() const override { return false; }
  std::string WordingIcon() const override { return m_SpaceShipIcon; }
  bool WantsFogZone() const override { return false; }
  eng::ScopedConnection ConnectCompletion() override;
};

}  // namespace game
