#pragma once
#include <vector>

#include "engine/core/Curve.h"
#include "engine/routine/Routine.h"
#include "game/world/revive/Revivable_Repairable.h"

namespace eng {
class NavBlocker;
}

namespace game {

// A rock barrier across a path. While the player pays it, its rocks fly off one by one (with n
// rocks, rock k leaves once k / (n + 1) of the price is paid); once paid, the last rocks follow,
// one after the other, and the navigation blocker goes so the path opens.
class Revivable_Barrage : public Revivable_Repairable {
 public:
  eng::Ref<eng::NavBlocker> m_Blocker;
  std::vector<eng::Ref<eng::Object>> m_ToRemoveWhileSending;
  std::vector<eng::Ref<eng::Object>> m_LastRockToRemove;
  float m_MoveDuration = 0.6f;
  eng::Curve m_MoveCurve = eng::Curve::Linear();
  eng::Curve m_ScaleCurve = eng::Curve::Linear();
  float m_DelayBetweenLastRocksToRemove = 0.25f;

  static void BindFields(eng::Fields<Revivable_Barrage>& f);

  void RefreshState() override;
  void Validate() override;

  // How high above its place a leaving rock ends.
  static constexpr float c_RockFlightHeight = 3.f;

  int GetCurrentStone() const { return m_CurrentStone; }
  float GetPercentPerStone() const { return m_PercentPerStone; }

 protected:
  void OnCreate() override;
  void OnTick() override;

 private:
  void StartRemoving(eng::Object& _Rock);
  eng::Routine RemoveRock(eng::Ref<eng::Object> _Rock);
  eng::Routine RemoveLastRocks();
  void SetBlockerEnabled(bool _Enabled);
  static void Hide(const std::vector<eng::Ref<eng::Object>>& _Rocks);

  int m_CurrentStone = 1;
  float m_PercentPerStone = 1.f;
};

}  // namespace game
