#pragma once
#include <map>
#include <vector>

#include "engine/core/Signal.h"
#include "game/missions/TargetedGoalStep.h"

namespace game {

class Enemy;

// Defeat a group of enemies: an arrow over each one still standing, a camera move through all of
// them, the count of the fallen in the text. Planets without enemies (remote switch
// NO_METAL_NO_ENNEMIS) skip it without showing anything.
class GoalStep_KillEnemy : public TargetedGoalStep {
 public:
  std::vector<eng::Ref<Enemy>> m_Enemies;
  int m_Amount = 3;

  static void BindFields(eng::Fields<GoalStep_KillEnemy>& f);

  void Begin() override;
  void End() override;
  void PlayCamera(bool _Replay) override;
  int GetWordingValueCount() const override { return 2; }
  std::string GetMissingReference() const override;
  std::string GetDataProblem() const override;
  eng::Object* GetTarget() const override;
  int GetKilledCount() const { return m_NbKilled; }
  int GetArrowCount() const { return static_cast<int>(m_GoalArrows.size()); }

 private:
  static bool IsGone(const Enemy* _Enemy);
  void RemoveDeadEnemies();
  void OnEnemyDied(Enemy& _Enemy);
  void PlayLeg(int _From, bool _Replay);
  eng::Object* LegPlace(int _Index) const;
  void Draw();
  void ForgetArrows();

  struct Watched {
    eng::Ref<eng::Object> m_Arrow;
    eng::ScopedConnection m_Death;
  };
  std::map<const Enemy*, Watched> m_GoalArrows;
  int m_NbKilled = 0;
};

}  // namespace game
