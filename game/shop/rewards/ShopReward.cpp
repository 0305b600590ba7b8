/*
 * Shared behaviour of the shop rewards: repeating a grant, looking up a remote amount, writing an
 * amount as text and showing the received row. The concrete kinds supply the grant itself and the
 * value.
 */
#include "game/shop/rewards/ShopReward.h"

#include "engine/core/Transform.h"
#include "game/framework/DVR.h"
#include "game/framework/feedback/effects/BonusFeedbacksView.h"
#include "game/framework/helpers/CurrencyStr.h"
#include "game/player/Player.h"

namespace game {

// Grants one day at a time; zero or negative days give nothing.
void ShopReward::GiveRewardTimes(int _Days) const {
  for (int i = 0; i < _Days; ++i) GiveReward();
}

int ShopReward::GetMorvelCompactValue() const {
  // Keys and values are paired by position, so both lists must keep the same order and length, as
  // must the loop's bound.
  static const char* const keys[] = {"DailyReward_1", "DailyReward_2", "DailyReward_3", "DailyReward_4",
                                     "DailyReward_5", "DailyReward_6", "DailyReward_7"};
  const int values[] = {DVR::DAILY_REWARDS_DAY_1, DVR::DAILY_REWARDS_DAY_2, DVR::DAILY_REWARDS_DAY_3,
                        DVR::DAILY_REWARDS_DAY_4, DVR::DAILY_REWARDS_DAY_5, DVR::DAILY_REWARDS_DAY_6,
                        DVR::DAILY_REWARDS_DAY_7};
  for (int i = 0; i < 7; ++i)
    if (m_MorvelCompactKey == keys[i]) return values[i];
  return 0;
}

std::string ShopReward::FormatValue(int _Value) const {
  // For example, 50 with the prefix "x", no suffix and m_FormatAmount off gives "x50".
  std::string text = m_FormatAmount ? CurrencyStr::Format(_Value) : std::to_string(_Value);
  return m_ValuePrefix + text + m_ValueSufix;
}

void ShopReward::PlayRow(const std::string& _Icon, int _Value) {
  BonusFeedbacksView* view = BonusFeedbacksView::Instance();
  Player* player = Player::Instance();
  // The row is feedback only, so it is skipped when there is no view or no player to start from.
  if (!view || !player) return;
  view->PlayBonusAnim(_Icon, "+" + std::to_string(_Value), true, player->GetTransform().Position());
}

}  // namespace game
