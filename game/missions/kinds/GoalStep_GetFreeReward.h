#pragma once
#include <string>

#include "engine/core/Signal.h"
#include "game/missions/GoalStep.h"

namespace game {

class IShopFreeReward;

// Claim the free daily reward in the shop: an arrow on the top bar's shop button while the shop is
// closed, on the daily-reward button while it is open. Counts as done at once when the reward
// cannot be claimed now, the shop is not ready or the tutorial is not over.
class GoalStep_GetFreeReward : public GoalStep {
 public:
  std::string m_Wording;

  static void BindFields(eng::Fields<GoalStep_GetFreeReward>& f);

  void Begin() override;
  void End() override;
  const std::string& GetWordingFormat() const override { return m_Wording; }

 private:
  static void ShowArrows(IShopFreeReward& _Shop, bool _ShopOpened);

  eng::Ref<eng::Component> m_Shop;
  eng::ScopedConnection m_OpenedConnection;
  eng::ScopedConnection m_ClaimedConnection;
};

}  // namespace game
